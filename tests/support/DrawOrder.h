#pragma once
// What the scene's draw list says about what covers what: where each item lies on the canvas and
// which nodes are drawn over a panel.
#include <functional>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"

namespace cl {
class Node;
}

namespace draworder {

// A canvas rectangle, empty until something is added.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(cl::Vec2 p);
    void Add(const Box& b);
    bool Empty() const { return x1 < x0; }
    // Overlapping over more than a sliver (edges that touch do not count).
    bool Overlaps(const Box& b) const;
};

// Where an item draws on the canvas: its quad, or the whole canvas for a picture with a surround.
Box Bounds(const cl::DrawItem& item);
// The node is the root or lies under it.
bool Within(const cl::Node* node, const cl::Node& root);
// "Canvas/SelectLevel/…": the names from the scene's root down.
std::string PathOf(const cl::Node& node);

// The nodes drawn after the panel's first item and over its bounds, of those `counts` takes, each
// named once by its path. `bounds`, when given, receives the panel's bounds (empty when it draws
// nothing).
std::vector<std::string> DrawnOver(const cl::DrawList& list, const cl::Node& panel,
                                   const std::function<bool(const cl::Node&)>& counts, Box* bounds = nullptr);

} // namespace draworder
