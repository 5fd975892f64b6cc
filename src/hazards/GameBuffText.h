#pragma once
#include <array>
#include <optional>

#include "board/HardMode.h"
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class Game;

// The banner at the start of a hard-mode run: the picture and caption of each hazard of the run,
// listed top down. After 3 s it shrinks away and, when the first hazard listed is stones or fog,
// that hazard arrives at once; after 8 s it is gone.
class GameBuffText : public cl::Behaviour {
public:
    static constexpr float TopRowY = 360.0f;
    static constexpr float RowStep = 150.0f;

    Game* game = nullptr;
    std::array<cl::Node*, kHazardCount> imgBuff{};    // picture of each hazard, by hazard id
    std::array<cl::Node*, kHazardCount> textBuff{};   // caption of each hazard
    cl::Node* back = nullptr;                         // the panel behind the rows
    std::optional<Hazard> _indexBuff1;                // the hazard of the first row
    float alpha = 1.0f;

    void CheckWiring(cl::WiringCheck& check) const override;

    void InitData(const HazardList& list);
    void HideSelf();
    void Hide();
};
