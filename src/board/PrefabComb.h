#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
}

// A combo label: "X " and the count, popping up over a firing unit and removed 3 s later.
class PrefabComb : public cl::Behaviour {
public:
    cl::Node* textC = nullptr;

    static constexpr float LifeTime = 3.0f;

    // Builds one label node as the last child of parent.
    static PrefabComb& Create(cl::Node& parent);

    void InitData(int _num, cl::Vec3 _pos);
    // Removes the label.
    void Destroy();
};
