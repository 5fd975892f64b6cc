#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace cl {
class Node;
}

// A note token: flies from a fired unit along a curved path to the note bar's icon, pulses the
// bar on arrival and removes itself.
class CoinReward : public cl::Behaviour {
public:
    cl::Node* img = nullptr;          // the token that moves (its own node)
    std::vector<cl::Vec3> path1;
    cl::TweenHandle tweenPath;
    float speed = 1.6f;
    float flyTime0 = 0.6f;
    float flyTime1 = 1.55f;
    cl::Vec3 targetVec{};
    int typeScale = 0;
    int indexs = 0;

    // Builds one token node (picture and behaviour) as the last child of parent.
    static CoinReward& Create(cl::Node& parent);

    // _startPosition and the paths are world positions; _type below 10 leans left, else right;
    // _num tokens in this burst, this one is _index.
    void InitData(cl::Vec3 _startPosition, cl::Node* _target, int _type, int _num, int _index);

protected:
    // The token reached its target: the note bar pulses, the token goes, and `sound` plays (−1 none).
    virtual void Arrive(int sound);

private:
    void SecondStage();
};
