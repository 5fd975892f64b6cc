#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
class Node;
}
class ScreenFlow;

// A short message over any screen: it closes after 3 s or at the next press, and the screen under
// it is current again. It takes no press itself: the press that closes it goes on to its target,
// which finds its own step current already.
class TipsPanel : public cl::Behaviour {
public:
    static constexpr float ShowFor = 3.0f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    cl::Node* textInfo = nullptr;
    cl::ClipPlayer* ani = nullptr;   // the message's entry, "Tips-TanChu"

    float timeClose = 0.0f;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Update(float dt) override;

    // Called by the screen manager as it shows the tip, with its text.
    void InitBaseData(const std::string& _textInfo);
    void ClosePanel();
    const std::string& Text() const;
};
