/*
 * Moves a pooled node along z while it is active, and sends it back to the pool by a timer that
 * each activation starts afresh.
 */
#include "board/Bullet.h"

#include "board/ObjectPool.h"
#include "platform/Node.h"
#include "platform/Scene.h"

cl::Node& Bullet::Create(cl::Node& parent) {
    cl::Node& node = parent.AddChild("Bullet");
    node.SetSprite(cl::Sprite{"board/spark", {30.0f, 30.0f}});
    node.AddBehaviour<Bullet>();
    return node;
}

void Bullet::OnEnable() {
    GetNode().SetWorldPosition(cl::Vec3{});
    // A timer still pending from an earlier activation would return the reused bullet early.
    CancelInvoke("BackToPool");
    Invoke("BackToPool", LifeTime, [this] { BackToPool(); });
}

void Bullet::Update(float dt) {
    cl::Vec3 p = GetNode().LocalPosition();
    p.z += Speed * dt;
    GetNode().SetLocalPosition(p);
}

void Bullet::BackToPool() { ObjectPool::GetInstance(GetScene()).ReturnObject(GetNode()); }
