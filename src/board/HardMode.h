#pragma once
#include <array>

#include "platform/Math.h"

// The hazards of a run by hazard id (0 lightning, 1 stones, 2 step limit, 3 fog): 1 = in the run.
using HazardList = std::array<int, 4>;

// The hard-mode pieces of the board screen as the board controller reaches them: the countdown
// icons, the banner, the item bar, the fog, the lightning strike and rod, the hammer and the magic
// wand, and the stone effects. They live in the hazards library above the board, which implements
// this; the scene hands the implementation to Game::hardMode. Every call acts at once, as a direct
// call on the piece would.
class HardMode {
public:
    // --- countdown icons, by hazard id ---
    // Shows the icons of the run's hazards (laid out side by side) and hides the others.
    virtual void ShowBuffIcons(const HazardList& shown) = 0;
    // Restarts the countdown of an icon (GameBuffIcon::InitData).
    virtual void BuffIconInitData(int id) = 0;
    // Writes the turns left on the step icon.
    virtual void BuffIconText2Refresh() = 0;

    // --- the start-of-run banner ---
    virtual void BuffTextInitData(const HazardList& shown) = 0;
    virtual void BuffTextHide() = 0;

    // --- the item bar: the button of item id k + 2 is slot k ---
    virtual void ItemsInitData(const HazardList& shown) = 0;
    virtual void ItemRefureshTextNum(int itemId) = 0;   // −1: every button
    virtual void ItemUseAd(int itemId) = 0;
    virtual cl::Vec3 ItemWorldPosition(int itemId) const = 0;

    // --- fog ---
    virtual void MiwuInitData() = 0;
    virtual void MiwuSetState(int state) = 0;
    virtual bool MiwuShown() const = 0;

    // --- lightning: the strike effect and the rod ---
    virtual void LeijiInitData(cl::Vec3 localPosition) = 0;
    // Local position (board frame) where a strike meets the rod.
    virtual cl::Vec3 BileizhenStrikePosition() const = 0;
    virtual void CreateBileizhen() = 0;       // a rod into Game::objParentBileizhen
    virtual void BileizhenPlayLeiji() = 0;    // the standing rod takes a strike

    // --- the tools, created at a world position ---
    virtual void CreateChuizi(cl::Vec3 worldPosition) = 0;
    virtual void CreateMofabang(cl::Vec3 worldPosition) = 0;

    // --- stone effects, in Game::parentStone at a board position ---
    virtual void CreateStoneChu(cl::Vec3 localPosition) = 0;
    virtual void CreateStoneBoom(cl::Vec3 localPosition) = 0;
    virtual void CreateStoneBJ(int rotate, cl::Vec3 localPosition) = 0;

    // Hides the icons, the banner, the fog and the strike effect and drops their pending steps:
    // nothing of one run may act in the next.
    virtual void HideBuffs() = 0;

protected:
    ~HardMode() = default;
};
