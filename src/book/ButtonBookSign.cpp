/*
 * Runs one button of the book's grid. Setup compares the player's highest open level with the
 * entry's two thresholds to decide whether it is open and whether its mark blinks, and the frame
 * update drives that blink. A click on an open entry records it as seen and hands over to the
 * detail view; a locked one shows a tip.
 */
#include "book/ButtonBookSign.h"

#include "book/ViewBook.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

void ButtonBookSign::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ButtonBookSign");
    check.Need(book, "book");
    check.Need(imgIcon, "imgIcon");
    check.Need(imgDark, "imgDark");
    check.Need(textNew, "textNew");
    check.Need(ID >= 0 && ID < ViewBook::EntryCount && objMov[static_cast<std::size_t>(ID)] != nullptr, "objMov[ID]");
}

void ButtonBookSign::InitData(int _id) {
    if (_id < 0 || _id >= ViewBook::EntryCount) return;
    ID = _id;
    const LocalData& ld = LocalData::GetInstance();
    const ViewBook::Entry& entry = ViewBook::Entries()[static_cast<std::size_t>(_id)];
    // 1.
    type = ViewBook::IsOpen(_id, ld.maxOpenLevel) ? 1 : 0;
    // 2.
    if (cl::Sprite* icon = imgIcon->GetSprite()) icon->texture = sprImg0[static_cast<std::size_t>(_id)];
    if (_id == 5) imgIcon->SetLocalRotation({0.0f, 0.0f, -90.0f});
    if (_id == 0) imgDark->SetActive(false);
    // 3. The live elf takes the place of the button's own picture.
    if (type == 1) {
        GetNode().color.a = 0.0f;
        if (cl::Node* mov = objMov[static_cast<std::size_t>(_id)]) mov->SetActive(true);
    }
    // 4.
    textNew->SetActive(false);
    isNew = false;
    timeNew = 0.0f;
    // 5.
    if (ld.maxOpenLevel == entry.newAt) {
        // The match is exact: entry 3 blinks at level 3 but no longer at 4, even if it was never
        // opened.
        textNew->SetActive(true);
        isNew = true;
        timeNew = 0.0f;
        if (ld.bookSignState[static_cast<std::size_t>(_id)] == ViewBook::SeenMark) {
            textNew->SetActive(false);
            isNew = false;
        }
    }
}

void ButtonBookSign::Update(float dt) {
    if (!isNew) return;
    timeNew += dt;
    // With steps of 0.3 s the mark is on at 0.3, off at 0.6 and 0.9, and at 1.2 the timer restarts
    // from zero, dropping the excess.
    if (timeNew < BlinkOn) textNew->SetActive(true);
    else if (timeNew > BlinkOn && timeNew < BlinkPeriod) textNew->SetActive(false);
    if (timeNew > BlinkPeriod) timeNew = 0.0f;
}

void ButtonBookSign::ClickSign() {
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    if (type == 1) {
        LocalData::GetInstance().bookSignState[static_cast<std::size_t>(ID)] = ViewBook::SeenMark;
        textNew->SetActive(false);
        // Cleared here as well because closing the detail view shows the grid again without
        // rerunning InitData.
        isNew = false;
        book->ShowBookMov(ID);
    } else {
        book->screens->ShowOrHideUI(UIStep::TipsPanel, true, "not unlock");
    }
    book->HideZhiYin();
}
