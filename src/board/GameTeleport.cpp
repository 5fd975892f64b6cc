// Teleports: the burst where a linked unit fires, the teleport's own burst, and the aids that show
// a linked unit's pattern on its teleport on teaching levels.
#include "board/Game.h"

#include "board/GameController.h"
#include "board/UnitChuan.h"
#include "board/UnitCicle.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Tween.h"

namespace {

// Teleport colour 1 … 4 of a linked unit's createID, else 0.
int LinkedColourOf(int id) {
    if (id >= 100 && id <= 199) return 1;
    if (id >= 200 && id <= 299) return 2;
    if (id >= 300 && id <= 399) return 3;
    if (id >= 400 && id <= 499) return 4;
    return 0;
}

int TeleportIndex(int colour) { return colour == 0 ? -1 : GameController::GetInstance().TeleportIndex(colour); }

} // namespace

void Game::CreateChuan(int _id, cl::Vec3 worldPosition) {
    UnitChuan& burst = UnitChuan::Create(*chuanParent);
    burst.GetNode().SetWorldPosition(worldPosition);
    burst.InitData(_id);
    burst.GetNode().SetLocalScale(1.0f);
}

void Game::PlayChuanJin(int _createID) {
    createID = _createID;
    const int c = LinkedColourOf(_createID);
    if (c == 0) return;
    UnitCicle* teleport = UnitAtChild(TeleportIndex(c));
    if (!teleport) return;
    if (cl::Node* sparks = teleport->PortalSparksOf(c))
        if (auto* p = sparks->GetBehaviour<cl::Particles>()) p->Restart();
    if (cl::Node* mark = teleport->MarkOf(c)) mark->SetActive(false);
    if (cl::Node* portal = teleport->PortalOf(c)) portal->SetActive(false);
    teleport->HideFuzhu();
}

void Game::RotateChuanFuZhu(int teleportIndex, int angle) {
    const int level = GameController::GetInstance().currentLevel;
    if (level < 0 || level > 140 || level % 10 != 0) return;
    UnitCicle* teleport = UnitAtChild(teleportIndex);
    if (!teleport) return;
    Tweens().Rotate(teleport->GetNode(), static_cast<float>(angle), 0.1f);
}

void Game::InItChuanFuZhu() {
    GameController& gc = GameController::GetInstance();
    for (int c = 1; c <= 4; ++c) {
        const int index = TeleportIndex(c);
        if (index == -1) continue;
        ShowChuanFuZhu(index, gc.LinkedKind(c));
        // The teleport starts out turned like the linked unit whose kind it shows (the last one
        // set up), as the turns that follow keep it.
        UnitCicle* teleport = UnitAtChild(index);
        for (int i = UnitCount() - 1; teleport && i >= 0; --i) {
            const UnitCicle* u = UnitAtChild(i);
            if (u && LinkedColourOf(u->CreateID()) == c) {
                teleport->GetNode().SetRotationZ(static_cast<float>(u->RotateNowAngel()));
                break;
            }
        }
        return;
    }
}

void Game::ShowChuanFuZhu(int index, int imgID) {
    if (UnitCicle* unit = UnitAtChild(index)) unit->ShowChuanFuZhu(imgID);
}
