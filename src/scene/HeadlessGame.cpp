/*
 * Keeps one scene running on services that live inside this object. The constructor fills the
 * service table, resets the game's static state, binds it to this store and clock, and opens an
 * empty scene. LoadScene and Relaunch both replace the scene through NewScene.
 */
#include "scene/HeadlessGame.h"

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "store/LocalData.h"

HeadlessGame::HeadlessGame(Options options) : options_(std::move(options)) {
    random_.Seed(options_.seed);
    clock_.Set(options_.now);
    resources_.SetAcceptAll(true);
    services_.store = &store_;
    services_.audio = &audio_;
    services_.clock = &clock_;
    services_.random = &random_;
    services_.host = &host_;
    services_.files = &files_;
    services_.resources = &resources_;
    LocalData::ResetForTests();
    GameController::ResetForTests();
    LocalData::Bind(store_, clock_);
    audio_.SetMuted(options_.mute);
    audioManager_ = std::make_unique<AudioManager>(audio_);
    NewScene();
}

HeadlessGame::~HeadlessGame() {
    scene_.reset();   // the scene's objects go while the services still exist
    audioManager_.reset();
    LocalData::ResetForTests();
    GameController::ResetForTests();
}

cl::Scene& HeadlessGame::NewScene() {
    scene_.reset();   // the old scene's objects go before the new ones register themselves
    // The scene holds a pointer to services_, so this object must stay in place and outlive it.
    scene_ = std::make_unique<cl::Scene>(&services_);
    if (!options_.clipFolder.empty()) scene_->Clips().LoadFolder(options_.clipFolder);
    return *scene_;
}

bool HeadlessGame::LoadScene(const std::string& name, const GameSceneOptions& options) {
    return SceneBuilder::Build(name, NewScene(), options);
}

void HeadlessGame::Step(float dt) {
    scene_->Step(dt);
    audio_.Update(dt);
    host_.DeliverAnswers(dt);   // the host's answers come between frames
}

void HeadlessGame::Relaunch(const cl::LocalDateTime& now) {
    scene_.reset();
    // Done after the scene is gone, so any unflushed write its objects make while being destroyed
    // is dropped too.
    store_.DiscardPending();
    LocalData::ResetForTests();
    GameController::ResetForTests();
    clock_.Set(now);
    LocalData::Bind(store_, clock_);
    NewScene();
}
