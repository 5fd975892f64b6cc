/*
 * Polls for a pointer press and gives the shared pool a Bullet factory, keeping no reference to
 * the result.
 */
#include "board/gameManager.h"

#include "board/Bullet.h"
#include "board/ObjectPool.h"
#include "platform/Scene.h"

void gameManager::Update(float dt) {
    (void)dt;
    if (!GetScene().PointerPressedThisFrame()) return;
    ObjectPool::GetInstance(GetScene()).GetObject([](cl::Node& parent) -> cl::Node& { return Bullet::Create(parent); });
}
