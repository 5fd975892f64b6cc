#pragma once
#include <array>

#include "board/HardMode.h"
#include "platform/Behaviour.h"

class Game;
class GameBuffIcon;
class GameBuffText;
class GameBuffMiwu;
class GameBuffLeiji;
class GameItems;

// The hard-mode pieces of the board screen, as the board controller reaches them: the countdown
// icons, the banner, the item bar, the fog and the strike effect, and the makers of the rod, the
// tools and the stone effects. Lives on the board screen with the pieces it holds.
class GameHazards : public cl::Behaviour, public HardMode {
public:
    Game* game = nullptr;
    std::array<GameBuffIcon*, kHazardCount> buffIcon{};   // by hazard id
    GameBuffText* buffText = nullptr;
    GameBuffMiwu* buffMimu = nullptr;
    GameBuffLeiji* buffLeiji = nullptr;
    std::array<GameItems*, 5> items{};         // item id k + 2 in slot k
    // Where the run's icons stand, first to last, in their parent's frame.
    cl::Vec3 iconStart{};
    float iconStep = 84.0f;
    // Where a placed rod stands, in its holder's frame, and where strikes meet it (board frame).
    cl::Vec3 rodPosition{-20.0f, -100.0f, 0.0f};
    cl::Vec3 rodStrikePosition{};

    void CheckWiring(cl::WiringCheck& check) const override;

    void ShowBuffIcons(const HazardList& shown) override;
    void BuffIconInitData(Hazard hazard) override;
    void BuffIconText2Refresh() override;
    void BuffTextInitData(const HazardList& shown) override;
    void BuffTextHide() override;
    void ItemsInitData(const HazardList& shown) override;
    void ItemRefureshTextNum(Item item) override;
    void ItemsRefureshTextNum() override;
    void ItemUseAd(Item item) override;
    cl::Vec3 ItemWorldPosition(Item item) const override;
    cl::Node* ItemButtonNode(Item item) const override;
    void MiwuInitData() override;
    void MiwuBlowAway() override;
    bool MiwuShown() const override;
    void LeijiInitData(cl::Vec3 localPosition) override;
    cl::Vec3 BileizhenStrikePosition() const override { return rodStrikePosition; }
    void CreateBileizhen() override;
    void BileizhenPlayLeiji() override;
    void CreateChuizi(cl::Vec3 worldPosition) override;
    void CreateMofabang(cl::Vec3 worldPosition) override;
    void CreateStoneChu(cl::Vec3 localPosition) override;
    void CreateStoneBoom(cl::Vec3 localPosition) override;
    void CreateStoneBJ(int rotate, cl::Vec3 localPosition) override;
    void HideBuffs() override;

    // The icon of a hazard.
    GameBuffIcon& Icon(Hazard hazard) const { return *buffIcon[HazardIndex(hazard)]; }
    // The button of an item (nullptr for the items the bar does not hold).
    GameItems* ItemButton(Item item) const;
};
