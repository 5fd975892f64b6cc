/*
 * Flies one reward token to its target along a tweened path in world space. Create makes the node
 * and sets img, which InitData needs before it picks the path by burst size: in a burst of nine or
 * more the token scatters first and then goes on through SecondStage, while in a smaller one it
 * flies a single curve. Waypoint callbacks drive each next step, and both ways end in Arrive,
 * which a subclass can replace.
 */
#include "results/CoinReward.h"

#include <cmath>

#include "board/Game.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"

CoinReward& CoinReward::Create(cl::Node& parent)
{
    cl::Node& node = parent.AddChild("CoinReward");
    cl::Sprite sprite;
    sprite.texture = "board/note";
    sprite.size = {48.0f, 48.0f};
    node.SetSprite(sprite);
    CoinReward& token = node.AddBehaviour<CoinReward>();
    token.img = &node;
    return token;
}

void CoinReward::InitData(cl::Vec3 _startPosition, cl::Node* _target, int _type, int _num, int _index)
{
    cl::Random& random = *GetServices().random;
    const float s = _type < 10 ? -1.0f : 1.0f;
    const cl::Vec3 target = _target ? _target->WorldPosition() : cl::Vec3{};
    targetVec = target;
    indexs = _index;
    img->SetWorldPosition(_startPosition);

    if (_num >= 9) {
        if (_index == 1) typeScale = 1;
        const float ox = s * random.Range(-6.0f, 6.0f);
        const float oy = -random.Range(-5.0f, 6.0f);
        // Reaching waypoint 1 calls SecondStage, which replaces this tween, so the third point is
        // not a destination.
        path1 = {_startPosition, cl::Vec3{_startPosition.x + ox, _startPosition.y + oy, 0.0f}, cl::Vec3{}};
        tweenPath = Tweens().Path(*img, path1, flyTime0).SetEase(cl::Ease::OutExpo);
        tweenPath.OnWaypointChange([this](int waypoint) {
            if (waypoint == 1) SecondStage();
        });
        return;
    }

    const cl::Vec3 p0 = _startPosition;
    const cl::Vec3 p5 = target;
    cl::Vec3 p1, p2, p3, p4;
    if (_num <= 1) {
        float dx = std::fabs(p5.x - p0.x) / 5.0f;
        if (p5.x < p0.x) dx = -dx;
        // g splits the climb from the dip at p1 into four equal steps. From (0, 0) to (10, 5) with
        // type 0, dx is 2, g is 1.625, and y runs -1.5, 0.125, 1.75, 3.375, 5.
        const float g = (0.2f * _type + std::fabs(p5.y - p0.y) + 1.5f) / 4.0f;
        p1 = {p0.x + dx, p0.y - 1.5f - 0.2f * _type, 0.0f};
        p2 = {p0.x + 2 * dx, p1.y + g, 0.0f};
        p3 = {p0.x + 3 * dx, p1.y + 2 * g, 0.0f};
        p4 = {p0.x + 4 * dx, p1.y + 3 * g, 0.0f};
    } else {
        // Passed to Path as the flight time, so later tokens trail: index 0 takes 1.4, index 3
        // takes 1.7.
        speed = 1.4f + 0.1f * _index;
        const float r1 = random.Range(-3.0f, 3.0f);
        const float r2 = random.Range(-2.0f, 3.0f);
        const float r3 = random.Range(0.0f, 2.0f - s);
        p1 = {p0.x + s * r1, p0.y - r2, 0.0f};
        const float w = s * (std::fabs(p5.x - p0.x) + r3) / (_type < 10 ? 2.0f : 4.0f);
        const float h = (r2 + std::fabs(p5.y - p0.y)) / 4.0f;
        p2 = {p0.x + w, p1.y + h, 0.0f};
        p3 = {p0.x + 2 * w, p1.y + 2 * h, 0.0f};
        p4 = {p0.x + 2 * w, p1.y + 3 * h, 0.0f};
    }
    path1 = {p0, p1, p2, p3, p4, p5};
    tweenPath = Tweens().Path(*img, path1, speed).SetEase(cl::Ease::InQuad);
    tweenPath.OnWaypointChange([this](int waypoint) {
        if (waypoint == 5) Arrive(AudioManager::SoundGetSound);
    });
}

void CoinReward::SecondStage()
{
    tweenPath.Kill();
    path1 = {img->WorldPosition(), targetVec};
    tweenPath = Tweens().Path(*img, path1, flyTime1).SetEase(cl::Ease::InCubic);
    tweenPath.OnWaypointChange([this](int waypoint) {
        // Only index 0 asks for a sound, so a burst is heard once.
        if (waypoint == 1) Arrive(indexs == 0 ? AudioManager::SoundGetSoundMost : -1);
    });
}

void CoinReward::Arrive(int sound)
{
    tweenPath.Kill();
    if (Game* g = Game::instance) g->MoveRect(typeScale);
    GetNode().Destroy();
    if (sound >= 0)
        AudioManager::PlayEffect(sound);
}
