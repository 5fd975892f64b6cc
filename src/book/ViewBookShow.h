#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
}
class RandomJian;
class ViewBook;

// The detail view of a book entry: the kind's icon, name and line of description, and a small
// stage on which a few elves play the kind's behaviour in a loop of timed states.
class ViewBookShow : public cl::Behaviour {
public:
    static constexpr int EntryCount = 20;
    static constexpr int DemoCount = 16;     // the kings (16 … 19) have no demonstration
    static constexpr int TokenCount = 6;
    static constexpr float ShotSpeed = 10.0f;   // world units per second, along its up axis
    static constexpr float PortalParticleScale = 1.3f;

    // The stage list each entry plays on (entries 4, 5 and 6 use the lists 5, 6 and 4).
    static constexpr std::array<int, DemoCount> kListOfEntry{0, 1, 2, 3, 5, 6, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15};

    int ID = 0;
    float timeMov = 0.0f;
    int state = 0;
    int ranIndex = 0;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ViewBook* book = nullptr;
    std::array<cl::Node*, EntryCount> objIcon{};
    cl::Node* textName = nullptr;
    cl::Node* textDes = nullptr;
    std::array<cl::Node*, EntryCount> panel{};
    // obj0 … obj19: the stage objects of each list, by position.
    std::array<std::vector<cl::Node*>, EntryCount> obj;
    cl::Node* imgDark = nullptr;
    cl::Node* btnBack = nullptr;
    cl::Node* tokenArea = nullptr;
    cl::Node* tokenTarget = nullptr;
    cl::Node* arrowArea = nullptr;
    // A note token flying from a world point to the target: (parent, start, target, type, num, index).
    std::function<void(cl::Node&, cl::Vec3, cl::Node*, int, int, int)> noteToken;
    std::function<RandomJian&(cl::Node& parent)> arrowTemplate;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;

    void InitData(int _id);
    void InitMov();
    void SetState(int _state);
    void CreateYinfu(cl::Vec3 _vec, int _num);
    void ClickBack();
    void Clickback2();

    // When the demonstration of an entry enters a state (1 … 4, and the loop's end as the last);
    // empty for the kings.
    static const std::vector<float>& StateTimes(int entry);
    // The loop length of an entry's demonstration; 0 for the kings.
    static float LoopLength(int entry);

    cl::Node* StageObject(int entry, int k) const;

private:
    void RunSteps(int entry, int stepState);
    bool shotMoving_ = false;
};
