#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class ViewBook;

// One entry of the collection book's grid: locked or open, with its new mark blinking while the
// entry has just become available and has not been looked at.
class ButtonBookSign : public cl::Behaviour {
public:
    static constexpr float BlinkOn = 0.5f;
    static constexpr float BlinkPeriod = 1.0f;

    int ID = 0;
    int type = 0;        // 1 open, 0 locked
    bool isNew = false;  // the new mark blinks
    float timeNew = 0.0f;

    // --- references (set by the template that makes the button) ---
    ViewBook* book = nullptr;
    cl::Node* imgIcon = nullptr;
    std::array<std::string, 20> sprImg0;   // the icon of each entry
    cl::Node* imgDark = nullptr;           // the dark backing under the elf
    cl::Node* textNew = nullptr;
    // The live elf of each entry; a button holds at least the one of its own entry.
    std::array<cl::Node*, 20> objMov{};

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    void InitData(int _id);
    void ClickSign();
};
