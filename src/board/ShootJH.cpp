/*
 * A FreeShot with a start delay: InitData rearms the timer and Ready holds the shot back until it
 * has run out.
 */
#include "board/ShootJH.h"

#include "platform/Node.h"

ShootJH& ShootJH::Create(cl::Node& parent) {
    cl::Node& node = BuildNode(parent, "ShootJH");
    ShootJH& shot = node.AddBehaviour<ShootJH>();
    shot.imageSign0 = node.Find("imageSign0");
    shot.imageSign1 = node.Find("imageSign1");
    return shot;
}

void ShootJH::InitData(int _signID, float _rotate, int _id) {
    startTime = 0.0f;
    FreeShot::InitData(_signID, _rotate, _id);
}

bool ShootJH::Ready(float dt) {
    if (startTime < StartDelay) {
        startTime += dt;
        // The call that reaches the delay still returns false: at dt 0.1 two calls wait and the
        // third is ready.
        return false;
    }
    return true;
}
