/*
 * Shows a coloured burst at a firing unit and removes it after a fixed time. Create builds the
 * four colour looks hidden, InitData picks one from the id and plays its clip, and Update counts
 * unpaused time until the node is destroyed.
 */
#include "board/UnitChuan.h"

#include <string>

#include "board/Game.h"
#include "board/SparkLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"

namespace {

constexpr const char* kColourName[5] = {"", "blue", "red", "green", "purple"};
constexpr unsigned kColour[5] = {0, 0x4aa8ff, 0xff5a5a, 0x55e07a, 0xc07bff};

// Colour look 1 … 4 of a burst id, 0 for none.
int LookOf(int id) {
    // The hundreds decide the look, so 203 gives 2, while 400 to 598 share look 4. Ids between the
    // ranges, such as 199 or 299, give 0.
    if (id >= 100 && id <= 198) return 1;
    if (id >= 200 && id <= 298) return 2;
    if (id >= 300 && id <= 398) return 3;
    if (id >= 400 && id <= 598) return 4;
    if (id >= 1 && id <= 4) return id;
    return 0;
}

cl::Node& Look(cl::Node& root, int c) {
    cl::Node& look = root.AddChild(std::string("Burst") + kColourName[c]);
    look.SetSprite(cl::Sprite{std::string("units/portal_") + kColourName[c], {170.0f, 170.0f}});
    look.AddBehaviour<cl::ClipPlayer>();
    look.SetActive(false);
    return look;
}

cl::Node& Sparks(cl::Node& root, int c) {
    cl::Node& node = root.AddChild(std::string("Jin") + kColourName[c]);
    // Filled by position: count, emission window, lifetime, size and speed. The texture keeps the
    // struct's default.
    const SparkBurst shape{18, 0.5f, 0.7f, 26.0f, 260.0f};
    AddSparkBurst(node, shape, cl::Color::Hex(kColour[c], 1.0f), cl::Color::Hex(kColour[c], 0.0f));
    node.SetActive(false);
    return node;
}

} // namespace

UnitChuan& UnitChuan::Create(cl::Node& parent) {
    cl::Node& root = parent.AddChild("UnitChuan");
    UnitChuan& u = root.AddBehaviour<UnitChuan>();
    u.obj1 = &Look(root, 1);
    u.obj2 = &Look(root, 2);
    u.obj3 = &Look(root, 3);
    u.obj4 = &Look(root, 4);
    u.jin11 = &Sparks(root, 1);
    u.jin22 = &Sparks(root, 2);
    u.jin33 = &Sparks(root, 3);
    u.jin44 = &Sparks(root, 4);
    return u;
}

void UnitChuan::InitData(int _id) {
    cl::Node* looks[5] = {nullptr, obj1, obj2, obj3, obj4};
    const int c = LookOf(_id);
    // An id without a colour leaves the looks as they are and does not restart the clock, so
    // Update still removes the node once LifeTime has passed.
    if (c == 0) return;
    if (cl::Node* look = looks[c]) {
        look->SetActive(true);
        if (auto* clips = look->GetBehaviour<cl::ClipPlayer>()) clips->Play("chuan_burst");
    }
    if (c == 1 && jin11) jin11->SetActive(true);
    // Only the blue sparks are ever restarted; the other colours' looks carry no sparks.
    if (jin11)
        if (auto* p = jin11->GetBehaviour<cl::Particles>()) p->Restart();
    destroyTime = 0.0f;
}

void UnitChuan::Update(float dt) {
    Game* game = Game::instance;
    if (game && game->CurrentGameState() == GameState::GamePause) return;
    destroyTime += dt;
    if (destroyTime > LifeTime) GetNode().Destroy();
}
