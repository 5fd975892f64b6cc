#pragma once
#include "hazards/GameBuffTool.h"

namespace cl {
class ClipPlayer;
}

// The hammer: dropped on a shown stone it swings and smashes it (0.5 s later); dropped anywhere
// else it goes back into the store.
class GameBuffChuizi : public GameBuffTool {
public:
    cl::Node* obj = nullptr;               // its strike effect
    cl::ClipPlayer* aniChuizi = nullptr;   // "chuizi-shiyong"
    cl::Node* imageChuizi = nullptr;       // its picture while dragged

    // Builds a hammer as the last child of parent (references still to be set).
    static GameBuffChuizi& Create(cl::Node& parent);

    void CheckWiring(cl::WiringCheck& check) const override;
    void HideStone();

protected:
    void RefreshCircles(cl::Vec3 world) override;
    void Drop(cl::Vec3 world) override;
};
