#pragma once
#include <cstdint>
#include <vector>

#include "platform/Drawable.h"
#include "platform/Math.h"

namespace cl {

class Node;

// One thing to draw, in order. The renderer draws `drawable` (a Sprite, Text or Shape; never
// monostate) with `transform`, which maps the drawable's local canvas units (pivot at the origin)
// to canvas units (origin at the centre, y up). `color` is the tint with every ancestor's group
// alpha multiplied in. Items come sorted: draw them front to back of the vector.
struct DrawItem {
    const Drawable* drawable = nullptr;
    const Node* node = nullptr;   // the node that owns the drawable (particles: the emitter)
    Affine2 transform;
    Color color;
    int sortOrder = 0;            // overlay layer; higher draws later
    std::uint32_t sequence = 0;   // tree order within one layer
};

using DrawList = std::vector<DrawItem>;

} // namespace cl
