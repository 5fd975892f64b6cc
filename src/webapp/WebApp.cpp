#include "WebApp.h"

#include "bridges/AudioManager.h"
#include "platform/Clock.h"
#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebResources.h"
#include "platform/web/WebStore.h"
#include "platform/web/WebText.h"
#include "scene/LevelRunner.h"
#include "scene/SceneBuilder.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* Canvas = "#canvas";
constexpr const char* AssetsDir = "/assets/";
constexpr const char* FirstScene = "Logo";   // the logo scene hands over to "Game"
constexpr double MaxFrameTime = 0.1;         // a stall never turns into a jump of the game

} // namespace

WebOptions WebOptions::Parse(int argc, char** argv) {
    WebOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--level" && hasValue) {
            const int n = std::atoi(argv[++i]);
            if (n >= 0 && n < LocalData::MAXLEVELNUM) o.level = n;
        } else if (a == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--hard") {
            o.hard = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else {
            std::fprintf(stderr, "chainlight: ignored option '%s'\n", a.c_str());
        }
    }
    return o;
}

struct WebApp::Impl {
    cl::WebCanvas canvas;
    std::unique_ptr<cl::WebResources> resources;
    std::unique_ptr<cl::WebText> text;
    std::unique_ptr<cl::WebRenderer> renderer;
    std::unique_ptr<cl::WebAudio> audio;
    std::unique_ptr<cl::WebInput> input;
    cl::WebFiles files;
    cl::WebHost host;
    std::unique_ptr<cl::WebStore> store;
    cl::SystemClock clock;
    cl::Random random;
    cl::Services services;
    std::unique_ptr<AudioManager> audioManager;
    std::unique_ptr<cl::Scene> scene;
    cl::DrawList drawList;
    bool progressLoaded = false;

    ~Impl() {
        scene.reset();
        audioManager.reset();
        audio.reset();
        renderer.reset();
        text.reset();
        resources.reset();
        input.reset();
    }
};

WebApp::WebApp(WebOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

WebApp::~WebApp() {
    Save();
    LocalData::Unbind();
}

bool WebApp::Start(std::string& error) {
    Impl& m = *impl_;
    if (!m.canvas.Open(Canvas, error)) return false;
    m.resources = std::make_unique<cl::WebResources>(AssetsDir, &m.canvas);
    m.text = std::make_unique<cl::WebText>(m.resources->FontPath("latin.ttf"), m.resources->FontPath("cjk.ttc"));
    if (!m.text->Ready()) {
        error = "no text can be drawn: " + m.text->Problem();
        return false;
    }
    m.renderer = std::make_unique<cl::WebRenderer>(m.canvas, *m.resources, *m.text);
    if (!m.renderer->Ready()) {
        error = "the renderer cannot start";
        return false;
    }
    m.audio = std::make_unique<cl::WebAudio>(AssetsDir, options_.mute);
    m.input = std::make_unique<cl::WebInput>(m.canvas, Canvas);
    m.store = std::make_unique<cl::WebStore>();
    LocalData::Bind(*m.store, m.clock);
    m.random.Seed(options_.seed ? *options_.seed
                                : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));

    m.services.store = m.store.get();
    m.services.audio = m.audio.get();
    m.services.clock = &m.clock;
    m.services.random = &m.random;
    m.services.host = &m.host;
    m.services.files = &m.files;
    m.services.resources = m.resources.get();
    m.audioManager = std::make_unique<AudioManager>(*m.audio);

    // --level plays its board at once, without the logo.
    const char* first = options_.level ? "Game" : FirstScene;
    if (!LoadScene(first)) {
        error = "the scene '" + std::string(first) + "' cannot be built";
        return false;
    }
    return true;
}

bool WebApp::LoadScene(const std::string& name) {
    Impl& m = *impl_;
    auto next = std::make_unique<cl::Scene>(&m.services);
    m.scene.reset();   // the old scene's objects go before the new ones register themselves
    next->Clips().LoadFolder(std::string(AssetsDir) + "data/clips");
    GameSceneOptions opening;
    if (name == "Game" && !m.progressLoaded) {
        opening.level = options_.level;
        opening.hard = options_.hard;
    }
    GameScene built;
    if (!SceneBuilder::Build(name, *next, opening, &built)) {
        cl::Log("unknown scene '" + name + "'");
        return false;
    }
    if (name == "Game") m.progressLoaded = true;   // the screen manager loaded progress
    runner_ = built.runner;
    m.scene = std::move(next);
    return true;
}

void WebApp::SaveOnScreenChange() {
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return;
    const int step = static_cast<int>(ui->currentUIStep);
    if (lastStep_ >= 0 && step != lastStep_) LocalData::GetInstance().SaveLocalData();
    lastStep_ = step;
    // What the store has to tell the player (a save that failed) is shown as a tip.
    if (const std::string notice = LocalData::GetInstance().TakeNotice(); !notice.empty())
        ui->ShowOrHideUI(UIStep::TipsPanel, true, notice);
}

void WebApp::Frame() {
    Impl& m = *impl_;
    if (quit_ || !m.scene) return;
    const double now = emscripten_get_now();
    const double dt = frame_ == 0 ? 0.0 : std::clamp((now - last_) / 1000.0, 0.0, MaxFrameTime);
    last_ = now;
    m.canvas.UpdateSize();
    using Kind = cl::WebInput::Input::Kind;
    for (const cl::WebInput::Input& in : m.input->Take()) {
        switch (in.kind) {
        case Kind::PointerDown: m.scene->PointerDown(in.canvas); break;
        case Kind::PointerMove: m.scene->PointerMove(in.canvas); break;
        case Kind::PointerUp: m.scene->PointerUp(in.canvas); break;
        case Kind::KeyDown: m.scene->KeyPress(in.key); break;
        }
    }
    m.scene->Step(static_cast<float>(dt));
    m.audio->Update(static_cast<float>(dt));
    m.host.DeliverAnswers(static_cast<float>(dt));   // the host's answers come between frames
    ++frame_;
    if (m.progressLoaded) SaveOnScreenChange();
    if (runner_ && runner_->decided && !resultShown_) {
        resultShown_ = true;
        std::printf("%s\n", runner_->ResultLine().c_str());
    }
    if (m.host.QuitRequested()) {
        // A page cannot close itself: the game ends and the page says so.
        quit_ = true;
        Save();
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onGameQuit) Module.onGameQuit();
        });
        return;
    }
    if (const std::string next = m.host.TakePendingScene(); !next.empty()) LoadScene(next);

    m.canvas.BeginFrame();
    m.scene->BuildDrawList(m.drawList);
    m.renderer->Draw(m.drawList);
    m.resources->ReadScreenIfAsked();
    if (frame_ == 1) {
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

void WebApp::Save() {
    Impl& m = *impl_;
    if (!m.store) return;
    // Only a record loaded in this run is saved, so an early way out never overwrites stored
    // progress with defaults.
    if (m.progressLoaded) LocalData::GetInstance().SaveLocalData();
    m.store->Flush();
}

int WebApp::Step() const {
    UIManager* ui = UIManager::GetInstance();
    return ui && impl_->progressLoaded ? static_cast<int>(ui->currentUIStep) : -1;
}

int WebApp::OpenLevel() const { return impl_->progressLoaded ? LocalData::GetInstance().maxOpenLevel : -1; }
