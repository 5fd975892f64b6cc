/*
 * Moves the launch shot up the board and turns its first contact with a waiting unit into that
 * unit's start. StartMove releases the shot, and a contact or the end of its path parks it again
 * through InitData. isMove gates both movement and contacts.
 */
#include "board/ShootSign.h"

#include "board/Game.h"
#include "board/UnitCicle.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"

void ShootSign::InitData() {
    GetNode().SetActive(false);
    curY = -638.0f;
    GetNode().SetLocalPosition(cl::Vec3{0.0f, curY, 0.0f});
    isMove = false;
}

void ShootSign::StartMove() {
    GetNode().SetActive(true);
    isMove = true;
    if (cl::ClipPlayer* clips = GetNode().GetBehaviour<cl::ClipPlayer>()) clips->Play("ShootSign-Fly");
}

void ShootSign::FixedUpdate(float /*dt*/) {
    const Game* game = Game::instance;
    if (!isMove || (game && game->CurrentGameState() == GameState::GamePause)) return;
    curY += static_cast<float>(speed);
    GetNode().SetLocalPosition(cl::Vec3{0.0f, curY, 0.0f});
    // From −638 at 50 a step, step 33 reaches 1012 and parks the shot with no unit started.
    if (curY > 1000.0f) InitData();
}

void ShootSign::OnTriggerEnter(cl::Node& other) {
    if (!isMove || other.tag != "unit") return;
    UnitCicle* unit = other.GetBehaviour<UnitCicle>();
    if (!unit || unit->CurrentUnitState() != unitCicleState::wait) return;
    isMove = false;
    InitData();
    Game* game = Game::instance;
    if (game && unit->CreateID() == 0) game->CreateStoneBJ(4, other.LocalPosition());
    unit->SetUnitState(unitCicleState::shoot);
    if (game) game->SetStartCell(unit->Line(), unit->Row());
}
