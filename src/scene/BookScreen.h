#pragma once

namespace cl {
class Node;
}
class UIManager;
class ViewBook;

// Builds the collection book: the grid of entry buttons with their live elves, and the detail
// view with a stage per entry on which its demonstration plays; wires them.
class BookScreen {
public:
    static ViewBook& Build(cl::Node& canvas, UIManager& ui);
};
