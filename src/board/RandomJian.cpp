/*
 * Flies an arrow sprite along its own up direction until the timer set in InitData destroys it.
 */
#include "board/RandomJian.h"

#include "platform/Node.h"

RandomJian& RandomJian::Create(cl::Node& parent) {
    cl::Node& root = parent.AddChild("RandomJian");
    root.SetSprite(cl::Sprite{"board/shot_arrow", {60.0f, 90.0f}});
    return root.AddBehaviour<RandomJian>();
}

void RandomJian::InitData(cl::Vec3 _mubiao, float _angle) {
    mubiao = _mubiao * 100.0f;
    GetNode().SetWorldRotationZ(_angle);
    Invoke("kill", LifeTime, [this] { kill(); });
}

void RandomJian::kill() { GetNode().Destroy(); }

void RandomJian::Update(float dt) {
    (void)dt;   // a fixed step per frame
    const cl::Vec2 up = GetNode().Up();
    // The step ignores dt, so the distance depends on the number of frames: 20 frames move it 200
    // units.
    GetNode().SetLocalPosition(GetNode().LocalPosition() + cl::Vec3{up.x, up.y, 0.0f} * StepPerFrame);
}
