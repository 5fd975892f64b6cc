#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class ViewHome;

// An item button of the home: shows the count of one item and its description when pressed; the
// energy potion's button also spends one potion for 20 energy.
class HomeItem : public cl::Behaviour {
public:
    static constexpr int EnergyPotion = 0;
    static constexpr int PotionEnergy = 20;

    int ID = 0;
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ViewHome* home = nullptr;
    cl::Node* textNum = nullptr;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override { RefureshTextNum(); }

    void RefureshTextNum();
    void ClickItem();
};
