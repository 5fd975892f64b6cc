/*
 * Builds the grid of entry buttons and moves the player between grid, detail view and level map.
 * InitData clears the old buttons and makes new ones, which read the current progress as they are
 * set up. A click on an open entry comes back here to swap the grid for the detail view, and that
 * view turns the grid on again when it closes.
 */
#include "book/ViewBook.h"

#include "book/ButtonBookSign.h"
#include "book/ViewBookShow.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "screens/BackButton.h"
#include "screens/UIManager.h"
#include "kit/Tools.h"

const std::array<ViewBook::Entry, ViewBook::EntryCount>& ViewBook::Entries() {
    // A row's position is its id, which also indexes the buttons' icons and elves, the seen marks
    // and the detail view's panels, so a row inserted midway shifts them all.
    static const std::array<Entry, EntryCount> entries{{
        {"Shoot Ball", "Shoot to Arrow", 1, 2},
        {"Arrow", "Click  it to rotate the direction", 1, 2},
        {"Target", "Crush it to pass level", 1, 2},
        {"Stone", "Stop arrow to move", 3, 3},
        {"Jump Arrow", "Jump to attack an arrow", 12, 12},
        {"Direction Arrow", "Attack to arrow on the left and right", 22, 22},
        {"Note", "Attack it to get note", 22, 22},
        {"Jump Arrow", "Jump to attack two arrow on the left and right", 32, 32},
        {"Door", "Block an attack", 42, 42},
        {"Portal", "Teleport arrow", 52, 52},
        {"Direction Arrow", "Attack the arrow on both side", 62, 62},
        {"Jump Arrow", "Jump attack to arrow on both side", 72, 72},
        {"Direction Arrow", "Attack three direction arrow", 82, 82},
        {"Jump Arrow", "Jump attack to  arrow three direction arrow", 92, 92},
        {"Direction Arrow", "Attack four direction arrow", 102, 102},
        {"Random Arrow", "Random attack arrow", 107, 107},
        {"King", "King of the 11th map", 112, 112},
        {"King", "King of the 12th map", 122, 122},
        {"King", "King of the 13th map", 132, 132},
        {"King", "King of the 14th map", 142, 142},
    }};
    return entries;
}

bool ViewBook::IsOpen(int id, int maxOpenLevel) {
    if (id < 0 || id >= EntryCount) return false;
    // At level 22 entries 0 to 6 are open, since 5 and 6 share that threshold; entry 7 waits for
    // 32.
    return maxOpenLevel >= Entries()[static_cast<std::size_t>(id)].openFrom;
}

void ViewBook::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ViewBook");
    check.Need(screens, "screens");
    check.Need(objGrid, "objGrid");
    check.Need(gridParent, "gridParent");
    check.Need(objZhiYin, "objZhiYin");
    check.Need(btnBack, "btnBack");
    check.Need(show, "show");
    check.Need(static_cast<bool>(signTemplate), "signTemplate");
}

void ViewBook::InitData() {
    objGrid->SetActive(true);
    Tools::RemoveAllChildren(gridParent);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // Ids run row by row: row 1, column 2 gives id 6, placed at x = -400 + 2 × 270 = 140
            // and y = 640 - 320 = 320.
            const int id = Columns * r + c;
            ButtonBookSign& sign = signTemplate(*gridParent, id);
            sign.book = this;
            cl::Node& node = sign.GetNode();
            node.SetLocalPosition({FirstX + ColumnPitch * static_cast<float>(c), FirstY - RowPitch * static_cast<float>(r), 0.0f});
            node.SetLocalScale(SignScale);
            sign.InitData(id);
        }
    }
    AudioManager::PlayEffect(AudioManager::SoundUIShow);
}

void ViewBook::ShowBookMov(int _id) {
    objGrid->SetActive(false);
    show->GetNode().SetActive(true);
    show->InitData(_id);
}

void ViewBook::HideZhiYin() { objZhiYin->SetActive(false); }

// Clickback2 is handed to Press as a callback, so the view closes when that helper runs it.
void ViewBook::ClickBack() { BackButton::Press(*this, *btnBack, [this] { Clickback2(); }); }

void ViewBook::Clickback2() {
    BackButton::Release(*btnBack);
    screens->ShowOrHideView(GetNode(), false);
    screens->ShowOrHideUI(UIStep::SelectLevel, true);
}
