#include "scene/GameSession.h"

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/AudioOut.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/StandInHost.h"
#include "scene/LevelRunner.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

#include <cstdio>

namespace {

constexpr const char* FirstScene = "Logo";   // the logo scene hands over to "Game"

} // namespace

GameSession::GameSession(const Devices& devices, Options options)
    : options_(std::move(options)), host_(devices.host), audio_(devices.audio) {
    LocalData::Bind(devices.store, clock_);
    random_.Seed(options_.seed);
    services_.store = &devices.store;
    services_.audio = &devices.audio;
    services_.clock = &clock_;
    services_.random = &random_;
    services_.host = &devices.host;
    services_.files = &devices.files;
    services_.resources = &devices.resources;
    audioManager_ = std::make_unique<AudioManager>(devices.audio);
}

GameSession::~GameSession() {
    scene_.reset();   // the scene's objects go while the services still exist
    audioManager_.reset();
    LocalData::Unbind();
}

bool GameSession::LoadFirstScene(std::string& error) {
    const char* first = options_.opening.level ? "Game" : FirstScene;
    if (LoadScene(first)) return true;
    error = "the scene '" + std::string(first) + "' cannot be built";
    return false;
}

std::vector<std::string> GameSession::FirstScenePictures(const GameSceneOptions& opening) {
    // The logo scene is its full-canvas backdrop under the title; a board's first frame shows
    // many pictures, which it decodes side by side.
    if (opening.level) return {};
    return {SceneBuilder::BackdropPicture};
}

bool GameSession::LoadScene(const std::string& name) {
    auto next = std::make_unique<cl::Scene>(&services_);
    scene_.reset();   // the old scene's objects go before the new ones register themselves
    next->Clips().LoadFolder(options_.clipFolder);   // before any player asks for a clip
    GameSceneOptions opening;
    opening.handleType = options_.opening.handleType;
    if (name == "Game" && !progressLoaded_) {
        opening.level = options_.opening.level;
        opening.hard = options_.opening.hard;
    }
    // A level played straight away changes no stored value, from the scene's first step to the
    // program's last save; a later game scene is a normal start.
    if (name == "Game") LocalData::GetInstance().HoldWrites(opening.level.has_value());
    GameScene built;
    if (!SceneBuilder::Build(name, *next, opening, &built)) {
        cl::Log("unknown scene '" + name + "'");
        return false;
    }
    if (name == "Game") progressLoaded_ = true;   // the screen manager loaded progress
    // Progress is saved as the screen changes.
    if (built.ui) built.ui->SetScreenChangeListener([] { LocalData::GetInstance().SaveLocalData(); });
    runner_ = built.runner;
    scene_ = std::move(next);
    return true;
}

void GameSession::LoadPendingScene() {
    if (const std::string next = host_.TakePendingScene(); !next.empty()) LoadScene(next);
}

void GameSession::Step(float dt) {
    scene_->Step(dt);
    audio_.Update(dt);
    host_.DeliverAnswers(dt);   // the host's answers come between frames
    if (progressLoaded_) ShowStoreNotice();
}

void GameSession::ShowStoreNotice() {
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return;
    // What the store has to tell the player later on (a save that failed) is shown as a tip.
    if (const std::string notice = LocalData::GetInstance().TakeNotice(); !notice.empty())
        ui->ShowOrHideUI(UIStep::TipsPanel, true, notice);
}

bool GameSession::ReportLevelResult() {
    if (!runner_ || !runner_->decided) return false;
    if (!resultShown_) {
        resultShown_ = true;
        std::printf("%s\n", runner_->ResultLine().c_str());
        std::fflush(stdout);
    }
    return true;
}

void GameSession::SaveProgress() {
    if (progressLoaded_) LocalData::GetInstance().SaveLocalData();
}

int GameSession::CurrentStep() const {
    UIManager* ui = UIManager::GetInstance();
    return ui && progressLoaded_ ? static_cast<int>(ui->CurrentStep()) : -1;
}

int GameSession::PlayedLevel() const { return progressLoaded_ ? GameController::GetInstance().currentLevel + 1 : 0; }

int GameSession::OpenLevel() const { return progressLoaded_ ? LocalData::GetInstance().maxOpenLevel : -1; }
