#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class UnitCicle;

// A free-flying shot along the pattern of a kind: flies along its own up direction, passes the
// middle cell of a two-cell step and acts on the unit it reaches. ShootJH is the planning look,
// ShootSigns the run version that starts the unit it reaches.
class FreeShot : public cl::Behaviour {
public:
    int ID = 0;
    cl::Node* imageSign0 = nullptr;
    cl::Node* imageSign1 = nullptr;
    int signID = 0;
    int type = 0;            // 1 adjacent, 2 two cells away
    float moveTime = 0.0f;
    int hitTime = 0;
    float shootTime = 1.5f;  // world units per second
    int lines = -1;
    int rows = -1;
    float startY = 0.0f;
    float startX = 0.0f;

    static constexpr float MaxMoveTime = 2.0f;
    static constexpr float CellReach = 190.0f;   // per type, from the start
    static constexpr float PassReach = 200.0f;   // a two-cell shot passes a cell this close

    void InitData(int _signID, float _rotate, int _id);

    void Update(float dt) override;
    void OnTriggerEnter(cl::Node& other) override;

protected:
    // Builds the node tree of a shot (two pictures, a trigger) as the last child of parent.
    static cl::Node& BuildNode(cl::Node& parent, const char* name);
    // False while the shot may not move or touch yet.
    virtual bool Ready(float dt) { (void)dt; return true; }
    virtual bool ReadyToTouch() const { return true; }
    // The shot's last touch.
    virtual void Hit(UnitCicle& unit) { (void)unit; }
};
