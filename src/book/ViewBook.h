#pragma once
#include <array>
#include <functional>

#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class ButtonBookSign;
class UIManager;
class ViewBookShow;

// The collection book: a grid of twenty entries, the kinds of elves and the kings the player
// meets, each locked until progress reaches it, blinking a new mark when it becomes available and
// opening a detail view that demonstrates it. The level map opens it (the map hidden, this root
// shown, then InitData); the back button gives the map back.
class ViewBook : public cl::Behaviour {
public:
    static constexpr int EntryCount = 20;
    static constexpr int Columns = 4;
    static constexpr int Rows = 5;
    static constexpr float SignScale = 1.2f;
    // Where the entries sit in the grid: the first at (FirstX, FirstY), then a column pitch right
    // and a row pitch down.
    static constexpr float FirstX = -400.0f;
    static constexpr float FirstY = 640.0f;
    static constexpr float ColumnPitch = 270.0f;
    static constexpr float RowPitch = 320.0f;
    static constexpr int SeenMark = 2;   // bookSignState of an entry whose detail was opened

    struct Entry {
        const char* name;
        const char* description;
        int openFrom;   // maxOpenLevel the entry needs (1: always open)
        int newAt;      // maxOpenLevel at which its new mark shows
    };
    static const std::array<Entry, EntryCount>& Entries();
    static bool IsOpen(int id, int maxOpenLevel);

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* screens = nullptr;
    cl::Node* objGrid = nullptr;     // the grid view (title, entries, back button)
    cl::Node* gridParent = nullptr;  // holds the entry buttons
    cl::Node* objZhiYin = nullptr;   // the pointing guide shown when the book first opens
    cl::Node* btnBack = nullptr;
    ViewBookShow* show = nullptr;
    // Makes the button of one entry as the last child of the grid parent.
    std::function<ButtonBookSign&(cl::Node& parent, int id)> signTemplate;

    void CheckWiring(cl::WiringCheck& check) const override;

    void InitData();
    void ShowBookMov(int _id);
    void HideZhiYin();
    void ClickBack();
    void Clickback2();
};
