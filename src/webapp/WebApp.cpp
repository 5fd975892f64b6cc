/*
 * Builds the browser version of the game from command-line style options and drives it one
 * animation frame at a time. Start creates the canvas and the services that depend on it, then a
 * session that borrows them, and loads the first scene. Each Frame passes queued input to the
 * scene, steps the session, handles a finished level run or a quit request, and only then draws.
 * The objects live together in Impl, and the query methods and Save check for those not built yet,
 * so they can be called before Start has succeeded.
 */
#include "WebApp.h"

#include "platform/DrawList.h"
#include "platform/Scene.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebResources.h"
#include "platform/web/WebStore.h"
#include "platform/web/WebText.h"
#include "scene/GameSession.h"
#include "scene/LevelRunner.h"
#include "store/LocalData.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// clang-format off
// The end of a ?level run, for the page to show with its ways on.
EM_JS(void, cl_tell_level_result, (int level, int hard, int won, int perfect, int quit, int taps, double seconds), {
    if (Module.onLevelResult)
        Module.onLevelResult({ level: level, hard: !!hard, won: !!won, perfect: !!perfect, quit: !!quit, taps: taps, seconds: seconds });
});
// clang-format on

namespace {

constexpr const char* Canvas = "#canvas";
constexpr const char* AssetsDir = "/assets/";
constexpr double MaxFrameTime = 0.1;         // a stall never turns into a jump of the game

} // namespace

WebOptions WebOptions::Parse(int argc, char** argv) {
    WebOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last fails this test and ends in the ignored
        // branch, so argv is not read past its end.
        const bool hasValue = i + 1 < argc;
        if (a == "--level" && hasValue) {
            const int n = std::atoi(argv[++i]);
            // An index out of range is consumed but leaves level unset, which gives a normal
            // start. Text that is not a number becomes 0 through atoi and so selects index 0.
            if (n >= 0 && n < LocalData::MAXLEVELNUM) o.level = n;
        } else if (a == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--hard") {
            o.hard = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--keys") {
            o.keys = true;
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
    std::unique_ptr<GameSession> session;
    cl::DrawList drawList;

    // The session goes first because it was given references to the store, audio, host, files and
    // resources. The renderer goes before the text and resources it was built on. The canvas,
    // files, host and store are destroyed after this body, so they outlive everything released
    // here.
    ~Impl() {
        session.reset();
        audio.reset();
        renderer.reset();
        text.reset();
        resources.reset();
        input.reset();
    }
};

WebApp::WebApp(WebOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

// The body runs before impl_ is destroyed, so the session and store still exist for this last
// save.
WebApp::~WebApp() { Save(); }

bool WebApp::Start(std::string& error) {
    Impl& m = *impl_;
    if (!m.canvas.Open(Canvas, error)) return false;
    m.resources = std::make_unique<cl::WebResources>(AssetsDir, &m.canvas);
    m.text = std::make_unique<cl::WebText>(m.resources->FontPath("latin.ttf"), m.resources->FontPath("cjk.ttf"));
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

    GameSession::Options session;
    session.clipFolder = std::string(AssetsDir) + "data/clips";
    // --level opens the first game scene on that level; a later scene load is a normal start.
    session.opening.level = options_.level;
    session.opening.hard = options_.hard;
    session.opening.handleType = options_.keys ? 1 : 0;
    // The test is whether a seed was given, not its value, so a seed of 0 is used as it is.
    // Without one the clock supplies it, and runs differ.
    session.seed = options_.seed ? *options_.seed
                                 : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    m.session = std::make_unique<GameSession>(GameSession::Devices{*m.store, *m.audio, m.host, m.files, *m.resources},
                                              std::move(session));
    // The page's loading screen shows the game's title while the files arrive, so the page opens
    // on the game scene, without the desktop's logo scene after it.
    if (m.session->LoadScene("Game")) return true;
    error = "the game scene cannot be built";
    return false;
}

void WebApp::Frame() {
    Impl& m = *impl_;
    if (quit_ || !m.session || !m.session->HasScene()) return;
    const double now = emscripten_get_now();
    // last_ holds no real time on the first frame, so that step is 0. Later, 5000 ms to 5016 ms
    // gives 0.016 s, a two-second stall is cut to 0.1 s, and a clock that went back gives 0.
    const double dt = frame_ == 0 ? 0.0 : std::clamp((now - last_) / 1000.0, 0.0, MaxFrameTime);
    last_ = now;
    m.canvas.UpdateSize();
    using Kind = cl::WebInput::Input::Kind;
    cl::Scene& scene = m.session->GetScene();
    for (const cl::WebInput::Input& in : m.input->Take()) {
        switch (in.kind) {
        case Kind::PointerDown: scene.PointerDown(in.canvas); break;
        case Kind::PointerMove: scene.PointerMove(in.canvas); break;
        case Kind::PointerUp: scene.PointerUp(in.canvas); break;
        case Kind::KeyDown: scene.KeyPress(in.key); break;
        case Kind::KeyUp: scene.KeyRelease(in.key); break;
        }
    }
    m.session->Step(static_cast<float>(dt));
    ++frame_;
    // resultTold_ keeps the page from being told again on later frames. The level index counts
    // from 0 and the page gets it plus one, so index 4 is reported as 5.
    if (m.session->ReportLevelResult() && !resultTold_) {
        // A ?level run is over: the page shows its result and the ways on; the board stays as it ended.
        resultTold_ = true;
        const LevelRunner& r = *m.session->Runner();
        cl_tell_level_result(r.level + 1, r.hard, r.won, r.perfect, r.quit, r.taps, static_cast<double>(r.runTime));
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
    // Swapping scenes here, after input and step, keeps the scene reference above valid while it
    // is used. Drawing fetches the scene again and so shows the new one in this same frame.
    m.session->LoadPendingScene();

    m.canvas.BeginFrame();
    m.session->GetScene().BuildDrawList(m.drawList);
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
    // The store is missing when Start failed early or never ran, and then there is nothing to
    // save. Otherwise the session must write its progress before the flush, or the flush would
    // miss it.
    if (!m.store) return;
    if (m.session) m.session->SaveProgress();
    m.store->Flush();
}

double WebApp::DrawStat(int which) const {
    if (!impl_->renderer) return 0.0;
    const cl::WebRenderer::FrameStats& s = impl_->renderer->LastFrame();
    switch (which) {
    case 0: return s.items;
    case 1: return s.drawn;
    case 2: return s.calls;
    case 3: return s.pixels;
    default: return 0.0;
    }
}

int WebApp::Step() const { return impl_->session ? impl_->session->CurrentStep() : -1; }

int WebApp::PlayedLevel() const { return impl_->session ? impl_->session->PlayedLevel() : 0; }

int WebApp::OpenLevel() const { return impl_->session ? impl_->session->OpenLevel() : -1; }
