#pragma once
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Handle.h"

namespace cl {
class Node;
class Scene;
}

// A pool of reusable scene objects for the demo spawner. It lives on its own root node, created
// the first time a scene asks for it.
class ObjectPool : public cl::Behaviour {
public:
    using Factory = std::function<cl::Node&(cl::Node& parent)>;

    static ObjectPool& GetInstance(cl::Scene& scene);

    // Reactivates and hands out the first pooled object, or makes a new one at the origin.
    cl::Node& GetObject(const Factory& make);
    // Deactivates the object and keeps it for later.
    void ReturnObject(cl::Node& object);

    std::size_t PooledCount() const { return pooled_.size(); }

private:
    std::vector<cl::NodeRef> pooled_;
};
