/*
 * Hands out scene nodes and takes them back for reuse, the longest-returned first, from a pool
 * that sits on a root node of the scene.
 */
#include "board/ObjectPool.h"

#include "platform/Node.h"
#include "platform/Scene.h"

namespace {
constexpr const char* kPoolNode = "ObjectPool";
}

ObjectPool& ObjectPool::GetInstance(cl::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        cl::Node& root = scene.GetRoot(i);
        // A root already due for destruction is passed over, so a dying pool is not handed out and
        // a new one gets built.
        if (root.Name() != kPoolNode || root.IsDestroyPending()) continue;
        if (ObjectPool* pool = root.GetBehaviour<ObjectPool>()) return *pool;
    }
    return scene.CreateRoot(kPoolNode).AddBehaviour<ObjectPool>();
}

cl::Node& ObjectPool::GetObject(const Factory& make) {
    while (!pooled_.empty()) {
        cl::Node* node = pooled_.front().Get();
        pooled_.erase(pooled_.begin());
        if (!node) continue;   // destroyed while pooled
        node->SetActive(true);
        return *node;
    }
    cl::Node& node = make(GetNode());
    // Only a new node is moved to the origin; a reused one is just reactivated.
    node.SetLocalPosition(cl::Vec3{});
    return node;
}

void ObjectPool::ReturnObject(cl::Node& object) {
    object.SetActive(false);
    pooled_.emplace_back(&object);
}
