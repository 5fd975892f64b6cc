#pragma once
#include <optional>

#include "board/HardMode.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"

namespace cl {
class Node;
struct PointerEvent;
}
class Game;
class GameBuffTool;

// One button of the in-level item bar (the fan, the lightning rod, the step potion, the magic wand
// or the hammer). It is usable only when the run has the hazard its item counters; a press spends one
// stored item, or with none left asks for a rewarded advert that grants one use, and applies the
// item through Game::UseItem. A grey cover, radially filled, shows what is not usable now.
class GameItems : public cl::Behaviour {
public:
    static constexpr float RestScale = 1.2f;   // the button's size at rest; a press dips it to 1

    Game* game = nullptr;
    Item ID = Item::Fan;
    cl::Node* textNum = nullptr;    // the stored count
    cl::Node* imageHui = nullptr;   // grey cover (radial fill: the cooldown left)
    cl::Node* imageAd = nullptr;    // advert badge, with no item stored
    float clickTime = 0.0f;         // cooldown seconds left
    int aaT = 0;                    // length of the current cooldown
    bool isNotUse = true;           // the run lacks this item's hazard

    // The hazard an item counters (the rod and the wand both counter lightning); none for the
    // items the bar does not hold.
    static std::optional<Hazard> HazardOf(Item item);

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;

    // Run start, with the hazards of the run.
    void InitData(const HazardList& list);
    void ClickItem();
    // The wand's and the hammer's buttons: a press that becomes a drag takes the tool out as a
    // tap would and carries it, so one gesture goes from the button to the target. With none
    // stored the press asks for the advert and the drag carries nothing.
    void OnBeginDrag(const cl::PointerEvent& ev);
    void OnDrag(const cl::PointerEvent& ev);
    void OnEndDrag(const cl::PointerEvent& ev);
    // The advert's reward: the item is used without a stored one being spent; when it cannot be
    // used now it is stored instead.
    void UseAd();
    void RefureshTextNum();
    void SetCD(float _time);
    // The cover comes off (the wand and the hammer, when they are put away).
    void SetHui();
    void ResetScale();
    void ResetView();

private:
    // Steps 4 and 5 of a press: the item's own checks and cooldown, then its use; false when the
    // item's checks refused it.
    bool Use(bool spendStored);
    void SetCover(bool on, float fill = 1.0f);
    // The rod stands, or the wand or the hammer is out (for their buttons).
    bool ToolOut() const;
    // The wand or the hammer out of this button, or null.
    GameBuffTool* OutTool() const;

    cl::Handle<GameBuffTool> carried_;   // the tool the drag from this button brought out
};
