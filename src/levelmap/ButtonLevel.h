#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
class Node;
}
class SelectLevel;

// The button of one level on the map's path: locked, current or passed (yellow in normal mode,
// red in hard mode), the star still to earn by a perfect clear, the level's best wisdom score;
// a tap opens the level start panel. Buttons are built anew at every page refresh.
class ButtonLevel : public cl::Behaviour {
public:
    static constexpr float Size = 124.0f;   // canvas units across

    // --- scene references (set by Create; checked by CheckWiring) ---
    SelectLevel* map = nullptr;
    cl::Node* textLevel = nullptr;
    cl::ClipPlayer* aniStar = nullptr;     // the star to earn
    cl::ClipPlayer* aniBlack = nullptr;    // locked or current: "WJS-WXZ" idle, "WJS-DJ" tap
    cl::ClipPlayer* aniYellow = nullptr;   // passed in normal mode: "YJS-WXZ" idle, "YJS-DJ" tap
    cl::Node* imgRed = nullptr;            // passed in hard mode
    cl::Node* parCicle = nullptr;          // particles around the current level
    cl::Node* textUp = nullptr;            // best wisdom score
    cl::Node* textBack = nullptr;          // its backing

    int level = 0;
    std::string aa;   // the level number shown
    int curMaxLevel = 0;

    void CheckWiring(cl::WiringCheck& check) const override;

    // Sets the button up for a level (0-based) from the progress of the map's mode.
    void InitData(int _level);
    void ClickLevel();
    // The level just won, as the unlock walk begins.
    void Play0();
    // The level newly opened, as the walk arrives.
    void Play1();

    bool IsLocked() const { return level >= curMaxLevel; }

    // Builds one button (its looks, particles, texts and tap area) as the last child of parent.
    static ButtonLevel& Create(cl::Node& parent, SelectLevel& map);

private:
    void SetNumber(int size);
};
