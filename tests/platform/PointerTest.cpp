// Pointer routing: hit testing, bubbling, enter/exit, click, drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/StickKeys.h"

namespace {

// Posts pointer and key events to a scene, runs frames and checks which nodes hear of them and in
// what order. Most tests attach logging handlers through Listen and compare the whole log, so an
// extra, missing or misplaced event fails them. The rest ask Raycast directly, count calls in
// their own handlers or read the scene's polling state. Positions are canvas units, and target
// rectangles are centred on their node unless the pivot is changed.
constexpr float Dt = 1.0f / 60.0f;

struct PointerTest : ::testing::Test {
    cl::Scene scene;
    std::vector<std::string> log;

    // A target that logs every event as "<name>:<event>".
    cl::PointerTarget& Listen(cl::Node& n, cl::Vec2 size, bool drag = false) {
        cl::PointerTarget& t = n.AddPointerTarget(size);
        // Copied into each handler, so logging does not depend on the node still existing.
        const std::string name = n.Name();
        // A factory: each call returns a handler that appends one fixed text. It keeps the what
        // pointer, so pass string literals only.
        auto note = [this, name](const char* what) { return [this, name, what](const cl::PointerEvent&) { log.push_back(name + ":" + what); }; };
        t.onPointerDown = note("down");
        t.onPointerUp = note("up");
        t.onPointerEnter = note("enter");
        t.onPointerExit = note("exit");
        t.onClick = note("click");
        // Drag handlers are optional because their mere presence changes routing: a target that
        // has them can take the gesture from a child.
        if (drag) {
            t.onBeginDrag = note("begin");
            t.onDrag = note("drag");
            t.onEndDrag = note("end");
        }
        return t;
    }
    // Each helper posts one event and runs one frame, so no two events share a frame.
    void Down(cl::Vec2 p) { scene.PointerDown(p); scene.Step(Dt); }
    void Move(cl::Vec2 p) { scene.PointerMove(p); scene.Step(Dt); }
    void Up(cl::Vec2 p) { scene.PointerUp(p); scene.Step(Dt); }
};

TEST_F(PointerTest, TheTopmostTargetTakesTheEventsAndBlocksWhatIsBelow) {
    cl::Node& back = scene.CreateRoot("back");
    cl::Node& front = scene.CreateRoot("front");   // later in tree order: drawn on top
    Listen(back, {200, 200});
    cl::PointerTarget& blocker = front.AddPointerTarget({100, 100});   // no handlers
    (void)blocker;
    Down({0, 0});
    Up({0, 0});
    EXPECT_TRUE(log.empty()) << "the front target has no handlers but still blocks";
    // The front target reaches 50 units from the centre and the back one 100, so 80 hits only the
    // back.
    Down({80, 80});   // outside the front one
    Up({80, 80});
    EXPECT_EQ(log, (std::vector<std::string>{"back:enter", "back:down", "back:up", "back:click"}));
}

TEST_F(PointerTest, SortOrderBeatsTreeOrderAndInactiveOrNonRaycastTargetsAreSkipped) {
    cl::Node& overlay = scene.CreateRoot("overlay");
    overlay.sortOrder = 10;
    Listen(overlay, {100, 100});
    cl::Node& late = scene.CreateRoot("late");
    Listen(late, {100, 100});
    EXPECT_EQ(scene.Raycast({0, 0}), &overlay);
    overlay.SetActive(false);
    EXPECT_EQ(scene.Raycast({0, 0}), &late);
    // The node stays active; the flag alone takes it out of hit testing.
    late.GetPointerTarget()->raycastTarget = false;
    EXPECT_EQ(scene.Raycast({0, 0}), nullptr);
}

TEST_F(PointerTest, HitRectangleFollowsTheTransformAndPivot) {
    cl::Node& parent = scene.CreateRoot("p");
    parent.SetLocalPosition({100, 0, 0});
    parent.SetLocalScale(2.0f);
    parent.SetRotationZ(90.0f);
    cl::Node& n = parent.AddChild("n");
    cl::PointerTarget& t = n.AddPointerTarget({40, 10});   // 80 × 20, turned upright: 20 wide, 80 tall
    t.pivot = {0.0f, 0.5f};                                // extends along the parent's +x = canvas +y
    // The pivot puts the rectangle at 0 to 40 along its own x. Scaled by 2 and turned, it covers x
    // 90 to 110 and y 0 to 80 on the canvas. A centred pivot would cover y -40 to 40, missing this
    // point and hitting the next one.
    EXPECT_EQ(scene.Raycast({100, 70}), &n);
    EXPECT_EQ(scene.Raycast({100, -10}), nullptr);
    EXPECT_EQ(scene.Raycast({125, 40}), nullptr);
}

TEST_F(PointerTest, EventsBubbleToTheNearestParentWithAHandler) {
    cl::Node& button = scene.CreateRoot("button");
    cl::PointerTarget& t = button.AddPointerTarget({200, 100});
    int clicks = 0;
    t.onClick = [&](const cl::PointerEvent&) { ++clicks; };
    cl::Node& label = button.AddChild("label");
    label.AddPointerTarget({50, 50});   // a child target with no handlers of its own
    Down({0, 0});
    Up({0, 0});
    // The label is hit first but has no handler, so the click goes up to the button and is
    // delivered once.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, EnterAndExitFollowThePointer) {
    cl::Node& a = scene.CreateRoot("a");
    a.SetLocalPosition({-100, 0, 0});
    Listen(a, {100, 100});
    cl::Node& b = scene.CreateRoot("b");
    b.SetLocalPosition({100, 0, 0});
    Listen(b, {100, 100});
    Move({-100, 0});
    Move({-90, 0});   // still inside: nothing new
    Move({100, 0});
    Move({300, 0});
    // Moving straight from a to b sends the exit before the enter.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "b:exit"}));
}

TEST_F(PointerTest, ReleasingElsewhereIsNoClick) {
    cl::Node& a = scene.CreateRoot("a");
    Listen(a, {100, 100});
    Down({0, 0});
    Up({300, 0});
    // The release goes to the target that was pressed, even though the pointer has left it, and
    // the exit comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "a:up"}));
}

TEST_F(PointerTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    cl::Node& d = scene.CreateRoot("d");
    Listen(d, {300, 300}, true);
    Down({0, 0});
    Move({5, 0});   // under the threshold: still a press
    EXPECT_EQ(log, (std::vector<std::string>{"d:enter", "d:down"}));
    Move({20, 0});
    Move({40, 0});
    Up({40, 0});
    // Pressed and dragged on one target, released over it: a drag, no click.
    EXPECT_EQ(log, (std::vector<std::string>{"d:enter", "d:down", "d:begin", "d:drag", "d:drag", "d:up", "d:end"}));
}

TEST_F(PointerTest, APressThatMovedPastTheThresholdIsNeverAClick) {
    // A page that follows the pointer and slides when dragged, with a button on it that has a
    // click only: the press bubbles to the page, which is also the drag target.
    cl::Node& page = scene.CreateRoot("page");
    cl::PointerTarget& pageTarget = Listen(page, {700, 700}, true);
    pageTarget.onClick = nullptr;
    cl::Node& button = page.AddChild("button");
    cl::PointerTarget& buttonTarget = button.AddPointerTarget({200, 200});
    int clicks = 0;
    buttonTarget.onClick = [&](const cl::PointerEvent&) { ++clicks; };
    // A plain button with no drag anywhere above it.
    cl::Node& lone = scene.CreateRoot("lone");
    lone.SetLocalPosition({0, 500, 0});
    int loneClicks = 0;
    lone.AddPointerTarget({200, 200}).onClick = [&](const cl::PointerEvent&) { ++loneClicks; };

    const float t = cl::Scene::DragThreshold;
    struct Case {
        const char* name;
        std::vector<cl::Vec2> path;   // moves after the press at the first point; released at the last
        int clicks;
    };
    const Case cases[] = {
        {"still", {{0, 0}}, 1},
        {"jitter under the threshold", {{0, 0}, {t * 0.5f, -t * 0.4f}, {-t * 0.6f, t * 0.3f}, {t * 0.2f, 0}}, 1},
        {"40 units over the button", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, 0},
        {"out past the threshold and back", {{0, 0}, {t + 1, 0}, {0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (cl::Vec2 base : {cl::Vec2{0, 0}, cl::Vec2{0, 500}}) {
            clicks = loneClicks = 0;
            log.clear();
            Down(base + c.path.front());
            for (std::size_t i = 1; i < c.path.size(); ++i) Move(base + c.path[i]);
            Up(base + c.path.back());
            EXPECT_EQ(base.y == 0 ? clicks : loneClicks, c.clicks) << "at y " << base.y;
            if (base.y == 0) {
                const bool dragged = std::find(log.begin(), log.end(), "page:begin") != log.end();
                EXPECT_EQ(dragged, c.clicks == 0) << "a drag exactly when no click";
            }
        }
    }
}

TEST_F(PointerTest, DragEventsCarryPositionsAndDeltas) {
    cl::Node& d = scene.CreateRoot("d");
    cl::PointerTarget& t = d.AddPointerTarget({400, 400});
    std::vector<cl::PointerEvent> drags;
    t.onDrag = [&](const cl::PointerEvent& e) { drags.push_back(e); };
    Down({0, 0});
    Move({30, 0});
    Move({30, 50});
    Up({30, 50});
    ASSERT_EQ(drags.size(), 2u);
    // The delta is measured from the previous move at (30, 0), not from the press.
    EXPECT_EQ(drags[1].delta, (cl::Vec2{0, 50}));
    EXPECT_EQ(drags[1].pressPosition, (cl::Vec2{0, 0}));
    EXPECT_EQ(drags[1].canvasPosition, (cl::Vec2{30, 50}));
    // World units are canvas units divided by 100.
    EXPECT_FLOAT_EQ(drags[1].worldPosition.x, 0.3f);
    EXPECT_FLOAT_EQ(drags[1].worldPosition.y, 0.5f);
}

TEST_F(PointerTest, ADragHandlerBelowAClickTargetTakesTheGesture) {
    // A scrolling page with buttons on it: dragging from a button scrolls and does not click.
    cl::Node& page = scene.CreateRoot("page");
    Listen(page, {600, 600}, true);
    cl::Node& button = page.AddChild("button");
    Listen(button, {100, 100});
    Down({0, 0});
    Move({0, 60});
    Up({0, 60});
    // Enter goes to the button and to the page around it, but the press goes to the button alone.
    // When the page takes the drag, the button gets its up first and no click. The page gets no
    // exit, since the pointer is still on it, and no up or click at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "page:enter", "button:down", "button:exit", "button:up",
                                             "page:begin", "page:drag", "page:end"}));
}

TEST_F(PointerTest, AHandlerMayDestroyItsNodeOrTheNextTarget) {
    cl::Node& a = scene.CreateRoot("a");
    cl::PointerTarget& t = a.AddPointerTarget({100, 100});
    // Destroys the node that owns the running handler, so the scene must not count on the pressed
    // target surviving its own event.
    t.onPointerDown = [&](const cl::PointerEvent&) { a.Destroy(); };
    int ups = 0;
    t.onPointerUp = [&](const cl::PointerEvent&) { ++ups; };
    Down({0, 0});
    Up({0, 0});   // the node is gone: no event on freed memory
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(scene.Raycast({0, 0}), nullptr);
}

// A press listener hears every press before its target does, only while its owner is active,
// and takes nothing from the target; it goes with its owner.
TEST_F(PointerTest, PressListenersHearEveryPressFirstWhileTheirOwnerIsActive) {
    cl::Node& button = scene.CreateRoot("button");
    Listen(button, {100, 100});
    cl::Node& overlay = scene.CreateRoot("overlay");
    scene.AddPressListener(overlay, [&] { log.push_back("overlay:press"); });
    Down({0, 0});
    Up({0, 0});
    Down({300, 300});   // on nothing
    Up({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"overlay:press", "button:enter", "button:down", "button:up",
                                             "button:click", "overlay:press", "button:exit"}));
    log.clear();
    overlay.SetActive(false);
    Down({0, 0});
    Up({0, 0});
    overlay.SetActive(true);
    overlay.Destroy();
    scene.Step(Dt);
    Down({0, 0});
    Up({0, 0});
    EXPECT_EQ(std::count(log.begin(), log.end(), "overlay:press"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:click"), 2);
}

TEST_F(PointerTest, PollingStateLastsForTheFrameOfTheEvent) {
    scene.PointerDown({10, 20});
    scene.Step(Dt);
    EXPECT_TRUE(scene.PointerPressedThisFrame());
    EXPECT_TRUE(scene.PointerHeld());
    EXPECT_EQ(scene.PointerPosition(), (cl::Vec2{10, 20}));
    // A frame without new events clears the pressed flag but leaves the button held.
    scene.Step(Dt);
    EXPECT_FALSE(scene.PointerPressedThisFrame());
    EXPECT_TRUE(scene.PointerHeld());
    scene.PointerUp({10, 20});
    scene.KeyPress(cl::Key::Escape);
    scene.Step(Dt);
    EXPECT_TRUE(scene.PointerReleasedThisFrame());
    EXPECT_TRUE(scene.KeyDown(cl::Key::Escape));
    EXPECT_FALSE(scene.KeyDown(cl::Key::Enter));
    scene.Step(Dt);
    EXPECT_FALSE(scene.KeyDown(cl::Key::Escape));
}

TEST(ScreenPoint, WorldPointOnARectangleIsCanvasOverAHundredAtItsDepth) {
    cl::Scene scene;
    cl::Node& rect = scene.CreateRoot("r");
    rect.SetLocalPosition({0, 0, 4.0f});
    const cl::Vec3 w = cl::Scene::ScreenPointToWorldPointInRectangle(rect, {250, -130});
    EXPECT_FLOAT_EQ(w.x, 2.5f);
    EXPECT_FLOAT_EQ(w.y, -1.3f);
    // Depth comes from the rectangle's node and is not scaled.
    EXPECT_EQ(w.z, 4.0f);
}

} // namespace

// The left stick as the d-pad: one key per push past half way, none until it has come back.
TEST(StickKeys, OnePushIsOneKey)
{
    struct Move {
        int axis;
        float value;
        cl::Key key;
    };
    const Move moves[] = {
        {0, 0.3f, cl::Key::Count},  {0, 0.6f, cl::Key::PadRight}, {0, 0.9f, cl::Key::Count},   // held over
        {0, 0.4f, cl::Key::Count},  {0, 0.7f, cl::Key::Count},    // not back within a quarter yet
        {0, 0.1f, cl::Key::Count},  {0, -0.8f, cl::Key::PadLeft}, {1, -0.6f, cl::Key::PadUp},
        {1, 0.0f, cl::Key::Count},  {1, 0.5f, cl::Key::PadDown},  {2, 1.0f, cl::Key::Count},
    };
    cl::StickKeys stick;
    int n = 0;
    for (const Move& m : moves) EXPECT_EQ(stick.Move(m.axis, m.value), m.key) << "move " << n++;
}
