#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// The burst shown where a teleport-linked unit fires: one look per colour, removed after 2 s of
// unpaused play.
class UnitChuan : public cl::Behaviour {
public:
    cl::Node* obj1 = nullptr;
    cl::Node* obj2 = nullptr;
    cl::Node* obj3 = nullptr;
    cl::Node* obj4 = nullptr;
    cl::Node* jin11 = nullptr;
    cl::Node* jin22 = nullptr;
    cl::Node* jin33 = nullptr;
    cl::Node* jin44 = nullptr;
    float destroyTime = 0.0f;

    static constexpr float LifeTime = 2.0f;

    // Builds one burst node (all four colour looks hidden) as the last child of parent.
    static UnitChuan& Create(cl::Node& parent);

    // Shows the look of the colour of `_id` (a linked createID or a raw colour 1 … 4).
    void InitData(int _id);

    void Update(float dt) override;
};
