#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class ClipPlayer;
class Node;
}
class ViewHome;

// An item the king dropped: it falls from the king into its slot, waits there, and when tapped
// hops and flies to its item button, which counts it.
class HomeItemDown : public cl::Behaviour {
public:
    static constexpr float LandSound = 1.1f;
    static constexpr float LandTime = 1.3f;
    static constexpr float HopTime = 0.15f;
    static constexpr float FlyTime = 0.3f;

    enum State { Falling = 0, Landed = 1, Flying = 2 };

    int ID = 0;
    int index = 0;
    int state = Falling;
    cl::Vec3 flyPos{};

    // --- references (set by the template that makes the item, and by the home) ---
    ViewHome* home = nullptr;
    cl::Node* body = nullptr;      // the picture with its shadow; the drop clip carries it
    cl::Node* pic = nullptr;
    cl::Node* shadow = nullptr;
    cl::ClipPlayer* ani = nullptr;
    std::array<std::string, 7> sprites;   // the item pictures by id

    void CheckWiring(cl::WiringCheck& check) const override;

    void InitData(int _id, int _index, cl::Vec3 _createPos, cl::Vec3 _mubiaoPos, cl::Vec3 _flyPos, int _type);
    void ClickItem();
    void Fly();
    void FlyUp();
    void FlyEnd();
    void MoveEnd();
    void SetActiveSelf();
    void SetTrue();

    // The clip that carries an item from the king to slot `index` (0 … 9).
    static std::string DropClipOf(int index);
    // Where the picture lies relative to the item's origin.
    cl::Vec3 PictureOffset() const;
};
