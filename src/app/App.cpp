#include "App.h"

#include "platform/DrawList.h"
#include "platform/Scene.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFiles.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"
#include "DataFolderLock.h"
#include "platform/Clip.h"
#include "platform/Node.h"
#include "platform/PngCodec.h"
#include "scene/GameSession.h"
#include "scene/LevelRunner.h"
#include "screens/UIManager.h"
#include "store/SqliteStore.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <system_error>

namespace {

constexpr double FrameTime = 1.0 / 60.0;
constexpr double MaxRealFrameTime = 0.1;    // a stall never turns into a jump of the game
constexpr int StartFailed = 3;              // 1 is a lost --level run, 2 a bad command line
constexpr int OutputFailed = 3;             // a capture or the recording could not be written
constexpr double ResultHold = 1.5;         // --level: the decided board stays up this long
// A frame shorter than this under vsync means the driver does not wait for the display.
constexpr double UnpacedFrame = 0.005;
constexpr int UnpacedFramesToNotice = 30;

// SIGINT, SIGTERM and SIGHUP ask the game to quit (and save). A signal that comes during one of
// the store's waits (a locked file at start-up, the last save at quit) also ends that wait.
std::atomic<int> signalsSeen{0};
std::atomic<int> signalsAllowed{0};
void OnSignal(int) { signalsSeen.fetch_add(1); }
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");
// Read at every stage of a frame, so a long frame (a flood of replayed events, many captures at
// one moment, a slow draw) ends at the next stage.
bool QuitSignalled() { return signalsSeen.load() > 0; }

const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

bool IsAssetDir(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "art", ec) || std::filesystem::is_directory(dir / "fonts", ec);
}

} // namespace

struct App::Impl {
    bool sdlStarted = false;
    std::string assetsDir;
    cl::SdlWindow window;
    std::unique_ptr<cl::SdlResources> resources;
    std::unique_ptr<cl::SdlText> text;
    std::unique_ptr<cl::SdlRenderer> renderer;
    std::unique_ptr<cl::SdlAudio> audio;
    std::unique_ptr<cl::SdlFiles> files;
    cl::DesktopHost host;
    DataFolderLock folderLock;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<GameSession> session;
    cl::DrawList drawList;
    std::unique_ptr<cl::SdlInput> input;

    ~Impl() {
        session.reset();
        audio.reset();
        renderer.reset();
        text.reset();
        resources.reset();
        input.reset();
    }
};

App::App(AppOptions options, std::string programPath)
    : options_(std::move(options)), programPath_(std::move(programPath)), impl_(std::make_unique<Impl>()) {}

App::~App() {
    OnQuit();
    const bool started = impl_->sdlStarted;
    impl_.reset();
    if (started) {
        TTF_Quit();
        SDL_Quit();
    }
}

std::string App::FindAssets(const std::string& given, const std::string& programPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::absolute(programPath, ec);
    return FindAssetsFrom(given, exe.parent_path().string());
}

std::string App::FindAssetsFrom(const std::string& given, const std::string& binDir) {
    namespace fs = std::filesystem;
    if (!given.empty()) return IsAssetDir(given) ? given : "";
    std::error_code ec;
    const fs::path bin = binDir;
    for (const fs::path& candidate : {bin / ".." / "assets", bin / ".." / "share" / "chainlight"})
        if (IsAssetDir(candidate)) return fs::weakly_canonical(candidate, ec).string();
    return "";
}

bool App::Start(std::string& error) {
    Impl& m = *impl_;
    m.assetsDir = FindAssets(options_.assetsDir, programPath_);
    if (m.assetsDir.empty()) {
        error = options_.assetsDir.empty() ? "no asset folder found beside the program or in its install tree (use --assets DIR)"
                                           : "the asset folder '" + options_.assetsDir + "' does not exist or holds no assets";
        return false;
    }
    if (!m.assetsDir.empty() && m.assetsDir.back() != '/') m.assetsDir += '/';
#if defined(__GLIBC__)
    // Decoded pictures are large and short-lived, and several threads decode: buffers from 64 KB
    // up get pages of their own that go back to the system when freed, rather than staying in
    // the heap of the thread that decoded them (which can double the resident memory).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif

    // The logo pictures' files are read through beside the window's opening; their decoding
    // waits for the screen that shows one.
    std::future<std::string> logoCheck = std::async(std::launch::async, [dir = m.assetsDir] { return CheckLogoPictures(dir); });
    if (!options_.replayFile.empty() && !InputRecording::Load(options_.replayFile, replay_, error)) return false;
    if (!CheckOutputs(error)) return false;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    // One pointer: a touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL failed to start: ") + SDL_GetError();
        return false;
    }
    m.sdlStarted = true;
    TTF_Init();

    fixedStep_ = !options_.captureDir.empty() || !options_.replayFile.empty() || !options_.recordFile.empty() || hashEvery_ > 0;
    const bool fast = !options_.captureDir.empty() || hashEvery_ > 0;
    // A recording steps 1/60 s a frame, so it keeps to 60 frames a second itself rather than to
    // the display's rate.
    const bool vsync = !fast && options_.recordFile.empty();
    if (!m.window.Open(options_.width, options_.height, options_.fullscreen, vsync, error)) return false;
    // Played at 60 frames a second: no larger a picture than the renderer fills in time. Captures
    // and hashes take their time and keep the window's full size.
    if (!fast)
        if (const std::string note = m.window.LimitForSoftware(); !note.empty()) std::fprintf(stderr, "chainlight: %s\n", note.c_str());
    m.input = std::make_unique<cl::SdlInput>(m.window);

    m.resources = std::make_unique<cl::SdlResources>(m.assetsDir, m.window.Renderer());
    m.resources->SetPixelsPerUnit(m.window.PixelsPerUnit());
    // The first screen's large picture decodes on a worker while fonts, sound and the store open.
    {
        GameSceneOptions opening;
        opening.level = options_.level;
        for (const std::string& name : GameSession::FirstScenePictures(opening)) m.resources->Prefetch(name);
    }
    m.text = std::make_unique<cl::SdlText>(m.window.Renderer(), m.resources->FontPath("latin.ttf"), m.resources->FontPath("cjk.ttc"));
    if (!m.text->Ready()) {
        error = "no text can be drawn: " + m.text->Problem();
        return false;
    }
    if (!CheckClipData(m.assetsDir + "data/clips", error)) return false;
    m.renderer = std::make_unique<cl::SdlRenderer>(m.window, *m.resources, *m.text);
    m.audio = std::make_unique<cl::SdlAudio>(m.assetsDir, options_.mute);
    m.files = std::make_unique<cl::SdlFiles>(options_.dataDir);
    if (!m.folderLock.Acquire(m.files->PreferenceDir(), error)) return false;
    SqliteStore::Options storeOptions;
    storeOptions.interrupted = [] { return signalsSeen.load() > signalsAllowed.load(); };
    m.store = std::make_unique<SqliteStore>(m.files->PreferenceDir() + "progress.db", storeOptions);
    m.host.SetAdvertsOn(options_.adverts);

    GameSession::Options session;
    session.clipFolder = m.assetsDir + "data/clips";
    // --level opens the first game scene on that level; a later scene load is a normal start.
    session.opening.level = options_.level;
    session.opening.hard = options_.hard;
    session.opening.handleType = options_.keys ? 1 : 0;
    if (options_.seed) session.seed = *options_.seed;
    else if (!options_.replayFile.empty()) session.seed = replay_.seed;
    else session.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    recording_.seed = session.seed;
    m.session = std::make_unique<GameSession>(GameSession::Devices{*m.store, *m.audio, m.host, *m.files, *m.resources},
                                              std::move(session));

    nextCaptureEvery_ = 0.0;
    if (!m.session->LoadFirstScene(error)) return false;
    return CheckFirstPictures(error) && (error = logoCheck.get()).empty();
}

namespace {

// Creates the folder a file goes into and writes a trial file there; false with the reason.
bool TryWrite(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        why = "cannot create the folder '" + file.parent_path().string() + "': " + ec.message();
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write '" + file.string() + "': " + std::strerror(errno);
        return false;
    }
    const bool wrote = ::write(fd, "chainlight\n", 11) == 11;
    const int saved = errno;
    ::close(fd);
    ::unlink(file.c_str());
    if (!wrote) why = "cannot write '" + file.string() + "': " + std::strerror(saved);
    return wrote;
}

// A capture's file, in the capture folder as it is now: a folder removed during the run is a
// failure, not made again. Sets `why` when it cannot be written.
void WriteCapture(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int saved = errno;
    if (std::fclose(f) != 0 || !wrote) why = std::strerror(wrote ? errno : saved);
}

} // namespace

bool App::CheckOutputs(std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!options_.recordFile.empty()) {
        if (fs::is_directory(options_.recordFile, ec)) {
            error = "the recording '" + options_.recordFile + "' is a folder";
            return false;
        }
        std::string why;
        if (!TryWrite(options_.recordFile + ".tmp", why)) {
            error = "--record " + options_.recordFile + ": " + why;
            return false;
        }
    }
    if (!options_.captureDir.empty()) {
        std::string why;
        if (!TryWrite(fs::path(options_.captureDir) / (".chainlight-probe-" + std::to_string(::getpid())), why)) {
            error = "--capture " + options_.captureDir + ": " + why;
            return false;
        }
    }
    return true;
}

bool App::CheckClipData(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "missing clip data (" + folder + ")";
        return false;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        cl::ClipRegistry scratch;
        if (scratch.LoadFile(entry.path().string()) == 0) {
            error = "damaged clip data '" + entry.path().string() + "': it defines no clip";
            return false;
        }
    }
    if (files == 0) {
        error = "missing clip data (no clip files in " + folder + ")";
        return false;
    }
    return true;
}

std::string App::CheckLogoPictures(const std::string& assetsDir) {
    cl::SdlResources files(assetsDir);
    for (int i = 1; i <= UIManager::LogoCount; ++i) {
        std::string why;
        if (files.Check("MaterialTexture/" + std::to_string(i), why) != cl::SdlResources::Status::Ok) return why;
    }
    return "";
}

bool App::CheckFirstPictures(std::string& error) {
    Impl& m = *impl_;
    // The pictures of everything on screen at start: their files are whole, and their decoding
    // starts on the workers at once (screen-sized ones with the first frame that draws them: many
    // lie under another).
    std::vector<std::string> names;
    std::vector<const cl::Node*> open;
    const cl::Scene& scene = m.session->GetScene();
    for (std::size_t r = 0; r < scene.RootCount(); ++r) open.push_back(&scene.GetRoot(r));
    while (!open.empty()) {
        const cl::Node* node = open.back();
        open.pop_back();
        if (!node->ActiveInHierarchy()) continue;
        if (const cl::Sprite* sprite = node->GetSprite(); sprite && !sprite->texture.empty()) names.push_back(sprite->texture);
        for (std::size_t c = 0; c < node->ChildCount(); ++c) open.push_back(&node->GetChild(c));
    }
    for (const std::string& name : names) m.resources->PrefetchHidden(name);
    for (const std::string& name : names) {
        std::string why;
        if (m.resources->Check(name, why) != cl::SdlResources::Status::Ok) {
            error = why;
            return false;
        }
    }
    return true;
}

void App::Feed(const InputEvent& e) {
    cl::Scene& scene = impl_->session->GetScene();
    switch (e.type) {
    case InputEvent::Type::PointerDown: scene.PointerDown({e.x, e.y}); break;
    case InputEvent::Type::PointerMove: scene.PointerMove({e.x, e.y}); break;
    case InputEvent::Type::PointerUp: scene.PointerUp({e.x, e.y}); break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
        const cl::Key k = cl::KeyFromName(e.key);
        if (k == cl::Key::Count) break;
        if (e.type == InputEvent::Type::KeyDown) scene.KeyPress(k);
        else scene.KeyRelease(k);
        break;
    }
    }
}

void App::HandleEvent(const SDL_Event& e) {
    Impl& m = *impl_;
    using Kind = cl::SdlInput::Input::Kind;
    const cl::SdlInput::Input got = m.input->Translate(e);
    m.host.SetController(m.input->Controller());
    InputEvent in;
    in.frame = frame_;
    in.x = got.canvas.x;
    in.y = got.canvas.y;
    switch (got.kind) {
    case Kind::None: return;
    case Kind::Quit: quit_ = true; return;
    case Kind::PointerDown: in.type = InputEvent::Type::PointerDown; break;
    case Kind::PointerMove: in.type = InputEvent::Type::PointerMove; break;
    case Kind::PointerUp: in.type = InputEvent::Type::PointerUp; break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        in.type = got.kind == Kind::KeyDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        in.key = cl::KeyName(got.key);
        break;
    }
    // While a recording replays, live input is ignored so the replay stays exact.
    if (!options_.replayFile.empty()) return;
    if (!options_.recordFile.empty()) recording_.events.push_back(in);
    Feed(in);
}

void App::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    while (replayCursor_ < replay_.events.size() && replay_.events[replayCursor_].frame <= frame_ && !QuitSignalled())
        Feed(replay_.events[replayCursor_++]);
    if (QuitSignalled()) quit_ = true;
}

void App::StepFrame(double dt) {
    Impl& m = *impl_;
    m.session->Step(static_cast<float>(dt));
    ++frame_;
    gameTime_ = fixedStep_ ? static_cast<double>(frame_) * FrameTime : gameTime_ + dt;
    if (m.host.QuitRequested() || QuitSignalled()) quit_ = true;
    CheckLevelResult();
    m.session->LoadPendingScene();
}

void App::CheckLevelResult() {
    GameSession& session = *impl_->session;
    if (!session.ReportLevelResult()) return;
    if (decidedAt_ < 0) {
        decidedAt_ = gameTime_;
        exitStatus_ = session.Runner()->won ? 0 : 1;
    }
    if (gameTime_ - decidedAt_ >= ResultHold) quit_ = true;
}

void App::Draw() {
    Impl& m = *impl_;
    m.window.BeginFrame();
    m.session->GetScene().BuildDrawList(m.drawList);
    m.renderer->Draw(m.drawList);
    // A screen capture the game asked for reads this frame before it is shown.
    m.resources->ReadScreenIfAsked();
}

std::uint64_t App::HashPixels() {
    Impl& m = *impl_;
    const int w = m.window.OutputWidth(), h = m.window.OutputHeight();
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(m.window.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return 0;
    std::uint64_t hash = 1469598103934665603ull;   // FNV-1a
    for (Uint32 p : pixels)
        for (int k = 0; k < 4; ++k) hash = (hash ^ ((p >> (8 * k)) & 0xffu)) * 1099511628211ull;
    return hash;
}

void App::SaveCapture(double at) {
    Impl& m = *impl_;
    cl::Image shot;
    shot.width = m.window.OutputWidth();
    shot.height = m.window.OutputHeight();
    shot.rgba.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 4u);
    char name[64];
    std::snprintf(name, sizeof name, "capture-%08.3f.png", at);
    const std::string path = options_.captureDir + "/" + name;
    if (SDL_RenderReadPixels(m.window.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), shot.width * 4) != 0) {
        std::fprintf(stderr, "chainlight: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        outputFailed_ = true;
        return;
    }
    const std::vector<std::uint8_t> png = cl::PngCodec::Encode(shot);
    std::string why = png.empty() ? "the picture cannot be encoded" : "";
    if (!png.empty()) WriteCapture(path, png, why);
    if (!why.empty()) {
        std::fprintf(stderr, "chainlight: cannot write %s: %s\n", path.c_str(), why.c_str());
        outputFailed_ = true;
    }
}

void App::CaptureIfDue() {
    if (options_.captureDir.empty()) return;
    constexpr double eps = 1e-9;
    if (!options_.captureAt.empty()) {
        while (nextCaptureAt_ < options_.captureAt.size() && gameTime_ + eps >= options_.captureAt[nextCaptureAt_] &&
               !QuitSignalled()) {
            // Several times inside one frame share its picture.
            SaveCapture(options_.captureAt[nextCaptureAt_]);
            ++nextCaptureAt_;
        }
        return;
    }
    const double every = options_.captureEvery > 0 ? options_.captureEvery : 1.0;
    if (gameTime_ + eps >= nextCaptureEvery_) {
        SaveCapture(nextCaptureEvery_);
        // The first multiple of the period after this frame, in one step: no loop over periods.
        nextCaptureEvery_ = (std::floor((gameTime_ + eps) / every) + 1.0) * every;
    }
}

int App::Run() {
    std::string error;
    if (!Start(error)) {
        std::fprintf(stderr, "chainlight: %s\n", error.c_str());
        return StartFailed;
    }
    Impl& m = *impl_;
    auto last = std::chrono::steady_clock::now();
    auto deadline = last;
    bool firstFrame = true;
    // Frames keep to 60 a second unless captures or hashes ask for speed: by the display under
    // vsync, else by sleeping to a running deadline. A driver that takes vsync but does not wait
    // (offscreen, some virtual displays) is noticed by its short frames and paced the same way.
    const bool fast = !options_.captureDir.empty() || hashEvery_ > 0;
    bool selfPaced = !fast && !m.window.Vsync();
    int shortFrames = 0;
    // Frame 0 draws the scene as built, so the first picture is on screen at once.
    while (!quit_) {
        PollEvents();
        if (quit_) break;
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (fixedStep_) dt = FrameTime;
        else dt = std::min(dt, MaxRealFrameTime);
        StepFrame(firstFrame ? (fixedStep_ ? FrameTime : 0.0) : dt);
        if (quit_) break;
        Draw();
        if (QuitSignalled()) break;
        CaptureIfDue();
        if (hashEvery_ > 0 && frame_ % hashEvery_ == 0) frameHashes_.push_back(HashPixels());
        m.window.Present();
        if (firstFrame) {
            firstFrame = false;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart).count();
            std::fprintf(stderr, "first frame after %lld ms\n", static_cast<long long>(ms));
        }
        if (options_.quitAfter && gameTime_ + 1e-9 >= *options_.quitAfter) break;
        if (!options_.replayFile.empty() && !options_.quitAfter && frame_ >= replay_.frames) break;
        if (!fast && !selfPaced) {
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
            shortFrames = took < UnpacedFrame ? shortFrames + 1 : 0;
            if (shortFrames >= UnpacedFramesToNotice) {
                selfPaced = true;
                deadline = std::chrono::steady_clock::now();
            }
        }
        if (selfPaced) {
            // Frames keep to a running deadline, so the millisecond sleeps do not add up to drift.
            const auto now2 = std::chrono::steady_clock::now();
            deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(FrameTime));
            if (deadline < now2 - std::chrono::milliseconds(100)) deadline = now2;   // after a stall, start afresh
            if (deadline > now2)
                SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now2).count()));
        }
    }
    if (options_.level && decidedAt_ < 0) {
        std::fprintf(stderr, "chainlight: level %d left undecided\n", *options_.level + 1);
        exitStatus_ = 1;
    }
    OnQuit();
    if (outputFailed_) exitStatus_ = OutputFailed;
    return exitStatus_;
}

void App::OnQuit() {
    if (quitDone_ || !impl_ || !impl_->store) return;
    quitDone_ = true;
    Impl& m = *impl_;
    // Progress first, then make it durable. Only a record loaded in this run is saved, so an early
    // way out never overwrites stored progress with defaults. The last save waits a bounded time
    // for a busy file; a further quit signal ends the wait (the store says what was not saved).
    if (m.session) m.session->SaveProgress();
    signalsAllowed.store(signalsSeen.load());
    m.store->Close();
    if (!options_.recordFile.empty()) {
        recording_.frames = frame_;
        std::string error;
        if (!recording_.Save(options_.recordFile, error)) {
            std::fprintf(stderr, "chainlight: %s\n", error.c_str());
            outputFailed_ = true;
        }
    }
}
