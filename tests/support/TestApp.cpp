#include "TestApp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "scene/SceneBuilder.h"
#include "store/LocalData.h"

#ifndef CHAINLIGHT_SOURCE_DIR
#define CHAINLIGHT_SOURCE_DIR "."
#endif

TestApp::TestApp() : TestApp(Options{}) {}

TestApp::TestApp(Options options) : options_(std::move(options)) { Init(); }

TestApp::TestApp(EmptySceneTag) : options_(EmptyOptions()) { Init(); }

TestApp::TestApp(std::function<void(cl::Scene&)> build, Options options)
    : options_(std::move(options)), build_(std::move(build)) {
    Init();
}

TestApp::~TestApp() {
    scene_.reset();   // the scene's objects go while the services still exist
    audioManager_.reset();
    LocalData::ResetForTests();
    GameController::ResetForTests();
}

void TestApp::Init() {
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
    audioManager_ = std::make_unique<AudioManager>(audio_);
    scene_ = std::make_unique<cl::Scene>(&services_);
    if (options_.loadClips) LoadClips();
    if (build_) {
        build_(*scene_);
    } else if (!options_.scene.empty()) {
        const bool built = SceneBuilder::Build(options_.scene, *scene_);
        EXPECT_TRUE(built) << "unknown scene '" << options_.scene << "'";
    }
}

bool TestApp::LoadScene(const std::string& name) {
    scene_.reset();   // the old scene's objects go before the new ones register themselves
    scene_ = std::make_unique<cl::Scene>(&services_);
    if (options_.loadClips) LoadClips();
    return SceneBuilder::Build(name, *scene_);
}

LocalData& TestApp::Progress() { return LocalData::GetInstance(); }

GameController& TestApp::Controller() { return GameController::GetInstance(); }

std::string TestApp::SourceDir() { return CHAINLIGHT_SOURCE_DIR; }

std::string TestApp::ClipFolder() { return SourceDir() + "/assets/data/clips"; }

int TestApp::LoadClips(const std::string& folder) { return scene_->Clips().LoadFolder(folder); }

void TestApp::AfterFrame() {
    ++frames_;
    audio_.Update(FrameTime);
    if (!options_.followSceneLoads) return;
    const auto& loads = host_.SceneLoads();
    if (loads.size() > sceneLoadsSeen_) {
        const std::string name = loads.back();
        sceneLoadsSeen_ = loads.size();
        const bool loaded = LoadScene(name);
        EXPECT_TRUE(loaded) << "the game asked for unknown scene '" << name << "'";
    }
}

void TestApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        scene_->Step(FrameTime);
        AfterFrame();
    }
}

void TestApp::RunFor(float seconds) {
    if (seconds <= 0.0f) return;
    Step(static_cast<int>(std::lround(seconds / FrameTime)));
}

bool TestApp::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    const int limit = static_cast<int>(std::lround(limitSeconds / FrameTime));
    for (int i = 0; i < limit; ++i) {
        Step(1);
        if (done()) return true;
    }
    return false;
}

void TestApp::TapCanvas(cl::Vec2 canvas) {
    scene_->PointerDown(canvas);
    Step(1);
    scene_->PointerUp(canvas);
    Step(1);
}

cl::Vec2 TestApp::TapPoint(const cl::Node& node) {
    const cl::PointerTarget* t = node.GetPointerTarget();
    if (!t) return node.CanvasPosition();
    const cl::Vec2 centre{(0.5f - t->pivot.x) * t->size.x, (0.5f - t->pivot.y) * t->size.y};
    return node.CanvasTransform().Apply(centre);
}

bool TestApp::Tap(std::string_view path) {
    const cl::Node* node = scene_->Find(path);
    if (!node) {
        ADD_FAILURE() << "Tap: no node at '" << path << "'";
        return false;
    }
    if (!node->ActiveInHierarchy()) {
        ADD_FAILURE() << "Tap: node '" << path << "' is inactive";
        return false;
    }
    TapCanvas(TapPoint(*node));
    return true;
}

bool TestApp::Tap(const cl::Node& node) {
    if (!node.ActiveInHierarchy()) {
        ADD_FAILURE() << "Tap: node '" << node.Name() << "' is inactive";
        return false;
    }
    TapCanvas(TapPoint(node));
    return true;
}

void TestApp::Drag(cl::Vec2 from, cl::Vec2 to, int frames) {
    if (frames < 1) frames = 1;
    scene_->PointerDown(from);
    Step(1);
    for (int i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        scene_->PointerMove(from + (to - from) * f);
        Step(1);
    }
    scene_->PointerUp(to);
    Step(1);
}

void TestApp::Press(cl::Key key) {
    scene_->KeyPress(key);
    Step(1);
}
