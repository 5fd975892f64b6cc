#pragma once
#include <array>
#include <cstddef>

#include "kit/Item.h"
#include "platform/Math.h"

namespace cl {
class Node;
}

// The hazards of hard mode by id.
enum class Hazard { Lightning = 0, Stones = 1, StepLimit = 2, Fog = 3 };
inline constexpr int kHazardCount = 4;
inline constexpr Hazard kHazards[kHazardCount] = {Hazard::Lightning, Hazard::Stones, Hazard::StepLimit, Hazard::Fog};

constexpr std::size_t HazardIndex(Hazard hazard) { return static_cast<std::size_t>(hazard); }

// The hazards of a run by hazard id: 1 = in the run.
using HazardList = std::array<int, kHazardCount>;

inline bool InRun(const HazardList& list, Hazard hazard) { return list[HazardIndex(hazard)] == 1; }

// The hard-mode pieces of the board screen as the board controller reaches them: the countdown
// icons, the banner, the item bar, the fog, the lightning strike and rod, the hammer and the magic
// wand, and the stone effects. They live in the hazards library above the board, which implements
// this; the scene hands the implementation to Game::hardMode. Every call acts at once, as a direct
// call on the piece would.
class HardMode {
public:
    // --- countdown icons ---
    // Shows the icons of the run's hazards (laid out side by side) and hides the others.
    virtual void ShowBuffIcons(const HazardList& shown) = 0;
    // Restarts the countdown of an icon (GameBuffIcon::InitData).
    virtual void BuffIconInitData(Hazard hazard) = 0;
    // Writes the turns left on the step icon.
    virtual void BuffIconText2Refresh() = 0;

    // --- the start-of-run banner ---
    virtual void BuffTextInitData(const HazardList& shown) = 0;
    virtual void BuffTextHide() = 0;

    // --- the item bar: the button of item id k + 2 is slot k ---
    virtual void ItemsInitData(const HazardList& shown) = 0;
    virtual void ItemRefureshTextNum(Item item) = 0;
    virtual void ItemsRefureshTextNum() = 0;   // every button
    virtual void ItemUseAd(Item item) = 0;
    virtual cl::Vec3 ItemWorldPosition(Item item) const = 0;
    // The button's node (what a tap on the item presses), null for the items the bar does not hold.
    virtual cl::Node* ItemButtonNode(Item item) const = 0;

    // --- fog ---
    virtual void MiwuInitData() = 0;
    // The fan blows the fog away.
    virtual void MiwuBlowAway() = 0;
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
