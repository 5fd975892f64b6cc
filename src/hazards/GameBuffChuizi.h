#pragma once
#include "hazards/GameBuffTool.h"

namespace cl {
class ClipPlayer;
}

// The hammer: dropped on a shown stone it swings and smashes it (0.5 s later); dropped anywhere
// else it goes back into the store.
class GameBuffChuizi : public GameBuffTool {
public:
    static constexpr float SmashDelay = 0.5f;   // the swing, then the stone breaks
    static constexpr float PutAway = 1.5f;      // after the drop

    GameBuffChuizi() : GameBuffTool("HideStone", SmashDelay, PutAway) {}

    cl::Node* obj = nullptr;               // its strike effect
    cl::ClipPlayer* aniChuizi = nullptr;   // "chuizi-shiyong"
    cl::Node* imageChuizi = nullptr;       // its picture while dragged

    // Builds a hammer as the last child of parent (references still to be set).
    static GameBuffChuizi& Create(cl::Node& parent);

    void CheckWiring(cl::WiringCheck& check) const override;
    void HideStone();

protected:
    void RefreshCircles(cl::Vec3 world) override;
    bool Aim(cl::Vec3 world, cl::Vec3& target) override;
    void Apply() override { HideStone(); }
    void PlayOn(cl::Vec3 target) override;

};
