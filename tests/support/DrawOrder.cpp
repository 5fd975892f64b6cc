/*
 * Works out from a draw list which nodes cover a panel. Each item is reduced to an axis-aligned
 * canvas box; DrawnOver merges the panel's boxes, then tests the items drawn after the panel's
 * first one against the result.
 */
#include "DrawOrder.h"

#include <algorithm>
#include <variant>

#include "platform/DrawGeometry.h"
#include "platform/Node.h"

namespace draworder {

// The box starts inverted (low sides 1e9, high sides -1e9), so the first point sets all four
// sides.
void Box::Add(cl::Vec2 p)
{
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

void Box::Add(const Box& b)
{
    Add(cl::Vec2{b.x0, b.y0});
    Add(cl::Vec2{b.x1, b.y1});
}

bool Box::Overlaps(const Box& b) const
{
    // The shared part must exceed 1 canvas unit both ways: x ranges 0 to 10 and 9.5 to 20 share
    // 0.5, so they do not overlap.
    return std::min(x1, b.x1) - std::max(x0, b.x0) > 1.0f && std::min(y1, b.y1) - std::max(y0, b.y0) > 1.0f;
}

Box Bounds(const cl::DrawItem& item)
{
    Box b;
    const auto corners = [&](cl::Vec2 lo, cl::Vec2 hi) {
        // All four corners are needed: under a rotation, two opposite ones would not give the full
        // extent.
        for (const cl::Vec2 p : {lo, hi, cl::Vec2{lo.x, hi.y}, cl::Vec2{hi.x, lo.y}}) b.Add(item.transform.Apply(p));
    };
    if (const auto* s = std::get_if<cl::Sprite>(item.drawable)) {
        if (s->surround.a > 0.0f) {
            b.Add(cl::Vec2{-cl::CanvasWidth / 2.0f, -cl::CanvasHeight / 2.0f});
            b.Add(cl::Vec2{cl::CanvasWidth / 2.0f, cl::CanvasHeight / 2.0f});
            return b;
        }
        corners(cl::DrawGeometry::SpriteLocal(*s, 0, 0), cl::DrawGeometry::SpriteLocal(*s, 1, 1));
    } else if (const auto* shape = std::get_if<cl::Shape>(item.drawable)) {
        // The pivot is a fraction of the size: width 100 with pivot 0.5 runs from -50 to 50.
        const cl::Vec2 lo{-shape->pivot.x * shape->size.x, -shape->pivot.y * shape->size.y};
        corners(lo, lo + shape->size);
    } else if (const auto* text = std::get_if<cl::Text>(item.drawable)) {
        corners(text->box * -0.5f, text->box * 0.5f);
    }
    return b;
}

bool Within(const cl::Node* node, const cl::Node& root) { return node && (node == &root || node->IsDescendantOf(root)); }

std::string PathOf(const cl::Node& node)
{
    std::string path = node.Name();
    for (const cl::Node* n = node.Parent(); n; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

std::vector<std::string> DrawnOver(const cl::DrawList& list, const cl::Node& panel,
                                   const std::function<bool(const cl::Node&)>& counts, Box* bounds)
{
    std::vector<std::string> over;
    Box box;
    // Stays at the list's size when the panel draws nothing, so the second loop never runs.
    std::size_t first = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!Within(list[i].node, panel)) continue;
        first = std::min(first, i);
        box.Add(Bounds(list[i]));
    }
    if (bounds) *bounds = box;
    // A second pass, because the panel's box is complete only after its last item. Items drawn
    // between two of the panel's own count as well.
    for (std::size_t i = first + 1; i < list.size(); ++i) {
        const cl::Node* n = list[i].node;
        if (Within(n, panel) || !counts(*n) || !Bounds(list[i]).Overlaps(box)) continue;
        const std::string path = PathOf(*n);
        if (std::find(over.begin(), over.end(), path) == over.end()) over.push_back(path);
    }
    return over;
}

} // namespace draworder
