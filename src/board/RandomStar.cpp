/*
 * Builds the star and flies it to a world position, then hands control back to the game. Create
 * assembles the node with its sprite and particle trail, and InitData has to follow, because it
 * works out the destination and starts the flight. When the tween completes, the star removes its
 * node and Game goes on with ShootRandom2.
 */
#include "board/RandomStar.h"

#include "board/Game.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "kit/Tools.h"

RandomStar& RandomStar::Create(cl::Node& parent) {
    cl::Node& root = parent.AddChild("RandomStar");
    root.SetSprite(cl::Sprite{"board/random_star", {90.0f, 90.0f}});
    cl::Node& trail = root.AddChild("trail");
    cl::Particles& p = trail.AddBehaviour<cl::Particles>();
    p.texture = "board/spark";
    p.rateOverTime = 60.0f;
    p.startLifetime = 0.35f;
    p.startSize = 22.0f;
    p.startSpeed = 30.0f;
    p.endSizeFactor = 0.2f;
    p.startColor = cl::Color::Hex(0xe9d7ff, 0.95f);
    p.endColor = cl::Color::Hex(0x9ff5dd, 0.0f);
    return root.AddBehaviour<RandomStar>();
}

void RandomStar::InitData(cl::Vec3 _mubiao) {
    cl::Node& node = GetNode();
    // The target in the parent's own coordinates, whatever the board's placement and scale.
    const cl::Vec2 canvas = cl::WorldToCanvas(_mubiao.XY());
    const cl::Vec2 local = node.Parent() ? node.Parent()->CanvasTransform().Inverse().Apply(canvas) : canvas;
    mubiao = cl::Vec3{local.x, local.y, 0.0f};
    node.SetRotationZ(Tools::GetForRotation(node.LocalPosition(), mubiao));
    tween = Tweens().LocalMove(node, mubiao, FlyTime);
    tween.SetEase(cl::Ease::InFlash).SetAutoKill(false);
    tween.Pause();
    tween.OnComplete([this] {
        // After Destroy the callback uses only the static Game::instance and no member of the
        // star.
        GetNode().Destroy();
        if (Game* game = Game::instance) game->ShootRandom2();
    });
    tween.Play();
}
