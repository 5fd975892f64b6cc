/*
 * Flies a shot in a straight line and decides which unit it finally acts on. InitData has to run
 * first: it records the start position and derives type, speed and number of touches from the
 * kind. Update then moves the shot and ends it by time or distance, while OnTriggerEnter counts
 * the waiting units it meets and calls Hit on the last one. Derived classes steer this through
 * Ready, ReadyToTouch and Hit.
 */
#include "board/FreeShot.h"

#include <cmath>

#include "board/Game.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace {

// Speed in world units per second by kind 1 … 16 (doubled at set-up).
constexpr float kSpeed[kKindLauncher + 1] = {0.0f, 1.8f, 2.5f, 3.6f, 5.0f, 1.8f, 3.6f, 1.8f, 2.5f,
                                             3.6f, 5.0f, 1.8f, 2.5f, 3.6f, 5.0f, 1.8f, 1.8f};
// Shot type by kind 1 … 16: 1 for the kinds that reach their neighbours, 2 for those that reach
// two cells away.
constexpr int kType[kKindLauncher + 1] = {0, 1, 1, 2, 2, 1, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1};

bool HasShot(int kind) { return kind >= 1 && kind <= kKindLauncher; }

int TypeOf(int kind) { return HasShot(kind) ? kType[kind] : 0; }

} // namespace

cl::Node& FreeShot::BuildNode(cl::Node& parent, const char* name) {
    cl::Node& root = parent.AddChild(name);
    root.AddTrigger(16.0f);
    cl::Node& sign0 = root.AddChild("imageSign0");
    sign0.SetSprite(cl::Sprite{"board/launch_shot", {36.0f, 72.0f}});
    cl::Node& sign1 = root.AddChild("imageSign1");
    sign1.SetSprite(cl::Sprite{"board/launch_shot", {44.0f, 96.0f}});
    sign1.color = cl::Color::Hex(0xa98bff);
    root.SetActive(false);
    return root;
}

// Expects a node fresh from BuildNode, because pictures are hidden here but not shown again. A
// kind outside the tables gets type 0 and speed 0.
void FreeShot::InitData(int _signID, float _rotate, int _id) {
    ID = _id;
    signID = _signID;
    const cl::Vec3 p = GetNode().LocalPosition();
    startX = p.x;
    startY = p.y;
    moveTime = 0.0f;
    type = TypeOf(signID);
    if (type == 1 && imageSign0) imageSign0->SetActive(false);
    if (type == 2 && imageSign1) imageSign1->SetActive(false);
    shootTime = HasShot(signID) ? 2.0f * kSpeed[signID] : 0.0f;
    hitTime = type;
    GetNode().SetRotationZ(_rotate);
    GetNode().SetLocalScale(1.0f);
    GetNode().SetActive(true);
    lines = rows = -1;
}

void FreeShot::Update(float dt) {
    Game* game = Game::instance;
    if (game && game->CurrentGameState() == GameState::GamePause) return;
    if (!Ready(dt)) return;
    cl::Node& node = GetNode();
    const cl::Vec2 step = node.Up() * (shootTime * dt * cl::CanvasUnitsPerWorldUnit);
    node.SetLocalPosition(node.LocalPosition() + cl::Vec3{step.x, step.y, 0.0f});
    moveTime += dt;
    const cl::Vec3 p = node.LocalPosition();
    // Measured per axis: type 1 ends beyond 190 units from the start, type 2 beyond 380.
    const float reach = static_cast<float>(type) * CellReach;
    if (moveTime > MaxMoveTime || std::abs(p.x - startX) > reach || std::abs(p.y - startY) > reach) node.Destroy();
}

void FreeShot::OnTriggerEnter(cl::Node& other) {
    if (other.tag != "unit" || GetNode().IsDestroyPending()) return;
    UnitCicle* unit = other.GetBehaviour<UnitCicle>();
    if (!unit || unit->CurrentUnitState() != unitCicleState::wait || !ReadyToTouch()) return;
    // A second touch of the same cell must not use up another hit.
    if (unit->Line() == lines && unit->Row() == rows) return;
    lines = unit->Line();
    rows = unit->Row();
    hitTime -= 1;
    const cl::Vec3 p = GetNode().LocalPosition();
    // A type 2 shot starts with hitTime 2, so its first unit leaves 1 and is passed while the shot
    // is within 200 of its start. Type 1 drops to 0 and hits at once.
    if (hitTime > 0 && std::abs(p.x - startX) <= PassReach && std::abs(p.y - startY) <= PassReach) return;
    Hit(*unit);
    GetNode().Destroy();
}
