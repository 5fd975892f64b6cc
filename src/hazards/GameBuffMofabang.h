#pragma once
#include "hazards/GameBuffTool.h"

namespace cl {
class ClipPlayer;
}

// The magic wand: dropped on a unit it casts (0.7 s later) and repairs it if lightning struck it;
// dropped beside every unit it goes back into the store.
class GameBuffMofabang : public GameBuffTool {
public:
    static constexpr float RepairDelay = 0.7f;   // the spell, then the unit is whole
    static constexpr float PutAway = 1.0f;       // after the drop

    GameBuffMofabang() : GameBuffTool("HideLeiji", RepairDelay, PutAway) {}

    cl::Node* img = nullptr;             // its picture while dragged
    cl::ClipPlayer* objMov = nullptr;    // "mfb-shiyong"
    cl::Node* objPar = nullptr;          // its sparkles

    // Builds a wand as the last child of parent (references still to be set).
    static GameBuffMofabang& Create(cl::Node& parent);

    void CheckWiring(cl::WiringCheck& check) const override;
    void HideLeiji();

protected:
    bool MovesOnBeginDrag() const override { return true; }
    void RefreshCircles(cl::Vec3 world) override;
    bool Aim(cl::Vec3 world, cl::Vec3& target) override;
    void Apply() override { HideLeiji(); }
    void PlayOn(cl::Vec3 target) override;

};
