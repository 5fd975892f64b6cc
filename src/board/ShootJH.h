#pragma once
#include "board/FreeShot.h"

// The planning look of a unit's pattern: a shot that waits 0.2 s, flies and fades at its target.
class ShootJH : public FreeShot {
public:
    float startTime = 0.0f;

    static constexpr float StartDelay = 0.2f;

    static ShootJH& Create(cl::Node& parent);

    void InitData(int _signID, float _rotate, int _id);

protected:
    bool Ready(float dt) override;
    bool ReadyToTouch() const override { return startTime >= StartDelay; }
};
