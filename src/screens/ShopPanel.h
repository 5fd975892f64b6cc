#pragma once
#include "platform/Behaviour.h"
#include "kit/UIStep.h"

namespace cl {
class Node;
}

// The shop panel: its buttons and texts exist for the key navigation to move between; it has no
// behaviour of its own and nothing in the game shows it.
class ShopPanel : public cl::Behaviour {
public:
    cl::Node* buttonBack = nullptr;
    cl::Node* buttonGet0 = nullptr;
    cl::Node* buttonGet1 = nullptr;
    cl::Node* buttonGet2 = nullptr;
    cl::Node* textCoin = nullptr;
    cl::Node* textItemNum0 = nullptr;
    cl::Node* textItemNum1 = nullptr;
    UIStep nextStep = UIStep::SelectLevel;

    void CheckWiring(cl::WiringCheck& check) const override;
};
