#pragma once
#include <array>

#include "platform/Math.h"

namespace cl {
class Node;
}
class UIManager;
class ViewHome;

// Builds the home view (the king, his pan, the drop slots, the item buttons, the guides and the
// advert buttons) as the screen manager's home root, with its energy texts, and wires it.
class HomeScreen {
public:
    static constexpr cl::Vec3 KingAt{0.0f, 455.0f, 0.0f};
    static constexpr cl::Vec3 PanAt{0.0f, -205.0f, 0.0f};
    // Where each drop slot lies; the drop clips carry an item from the king to these places.
    static constexpr std::array<cl::Vec3, 10> SlotAt{{{-280.0f, 115.0f, 0.0f}, {-140.0f, 115.0f, 0.0f},
                                                     {0.0f, 115.0f, 0.0f},    {140.0f, 115.0f, 0.0f},
                                                     {280.0f, 115.0f, 0.0f},  {-280.0f, -25.0f, 0.0f},
                                                     {-140.0f, -25.0f, 0.0f}, {0.0f, -25.0f, 0.0f},
                                                     {140.0f, -25.0f, 0.0f},  {280.0f, -25.0f, 0.0f}}};

    static ViewHome& Build(cl::Node& canvas, UIManager& ui);
};
