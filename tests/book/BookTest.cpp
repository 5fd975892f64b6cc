// The collection book as a player meets it: the grid's locks and new marks, the detail view and
// the timed demonstration of each entry, the note tokens, the random arrow and the ways back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "board/RandomJian.h"
#include "book/ButtonBookSign.h"
#include "book/ViewBook.h"
#include "book/ViewBookShow.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "results/BookReward.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

// The fixture builds a new TestApp for each test, and the accessors look their objects up on every
// call, so no test holds a pointer from an earlier app. UI() must be valid before B() is used, and
// B() before S(), because each one dereferences the last without a check.
class Book : public ::testing::Test {
protected:
    void SetUp() override { app.RunFor(UIManager::HideLogoDelay + 0.1f); }

    UIManager& UI() { return *app.Screens(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    ViewBook& B() { return *UI().viewBook->GetBehaviour<ViewBook>(); }
    ViewBookShow& S() { return *B().show; }

    // What the map does: the book takes its place and fills its grid.
    void OpenBook(int maxOpenLevel) {
        // The level goes in before InitData, because the locks and new marks of the grid follow
        // from it.
        LD().maxOpenLevel = maxOpenLevel;
        UI().selectLevel->SetActive(false);
        UI().viewBook->SetActive(true);
        B().InitData();
        app.Step(1);   // the grid of the last opening goes at the end of a frame
    }
    // A sign's place in this list serves as its entry id, so signs waiting for destruction are
    // dropped: a leftover from the previous grid would shift every index after it.
    std::vector<ButtonBookSign*> Signs() {
        std::vector<ButtonBookSign*> out;
        B().gridParent->GetBehavioursInChildren(out);
        std::erase_if(out, [](ButtonBookSign* s) { return s->GetNode().IsDestroyPending(); });
        return out;
    }
    // at() throws on an id beyond the grid instead of reading past the end of the temporary list.
    ButtonBookSign& Sign(int id) { return *Signs().at(static_cast<std::size_t>(id)); }
    // A failed ASSERT leaves only this helper, not the calling test, so the lines after a failed
    // opening still run.
    void OpenEntry(int id) {
        ASSERT_TRUE(app.Tap(Sign(id).GetNode()));
        ASSERT_TRUE(S().GetNode().ActiveSelf());
    }
    // A null node or one without text reads as an empty string, so a comparison fails with a
    // message rather than crashing.
    std::string Text(const cl::Node* n) { return n && n->GetText() ? n->GetText()->String() : ""; }
    // Here k numbers the stage objects within one entry. The object must exist and carry a
    // ClipPlayer, as neither is checked.
    std::string ClipOf(int entry, int k) { return S().StageObject(entry, k)->GetBehaviour<cl::ClipPlayer>()->Current(); }

    TestApp app;
};

TEST_F(Book, AtLevelTwoTheFirstThreeEntriesAreOpenAndNew) {
    OpenBook(2);
    ASSERT_EQ(Signs().size(), 20u);
    for (int id = 0; id < 20; ++id) {
        ButtonBookSign& s = Sign(id);
        // Four signs to a row, filled from the top left: id 6 gives r = 1 and c = 2, so it stands
        // at (140, 320).
        const int r = id / 4, c = id % 4;
        EXPECT_EQ(s.GetNode().LocalPosition(), cl::Vec3(-400.0f + 270.0f * c, 640.0f - 320.0f * r, 0.0f));
        EXPECT_FLOAT_EQ(s.GetNode().LocalScale().x, 1.2f);
        const bool open = id <= 2;
        EXPECT_EQ(s.type, open ? 1 : 0) << id;
        EXPECT_EQ(s.isNew, open) << id;
        // Only the moving picture at the sign's own index is looked at. When it shows, the sign's
        // own image is fully transparent, and a locked sign has it the other way round.
        EXPECT_EQ(s.objMov[static_cast<std::size_t>(id)]->ActiveSelf(), open) << id;
        EXPECT_FLOAT_EQ(s.GetNode().color.a, open ? 0.0f : 1.0f) << id;
    }
    EXPECT_FALSE(Sign(0).imgDark->ActiveSelf());
    EXPECT_TRUE(Sign(1).imgDark->ActiveSelf());
    EXPECT_FLOAT_EQ(Sign(5).imgIcon->LocalRotation().z, -90.0f);

    // Entry 1 looked at once loses its mark; the others keep blinking.
    OpenEntry(1);
    EXPECT_EQ(LD().bookSignState[1], ViewBook::SeenMark);
    EXPECT_EQ(Text(S().textName), "Arrow");
    EXPECT_EQ(Text(S().textDes), "Click  it to rotate the direction");
    // The grid is filled again because the signs take their marks when they are built; Sign() then
    // finds the new ones.
    OpenBook(2);
    EXPECT_TRUE(Sign(0).isNew);
    EXPECT_FALSE(Sign(1).isNew);
    EXPECT_FALSE(Sign(1).textNew->ActiveSelf());
    EXPECT_TRUE(Sign(2).isNew);
    // The mark reaches the store at the next save point.
    LD().SaveLocalData();
    // The default of 0 differs from the expected 2, so a key that was never written fails here.
    EXPECT_EQ(app.Store().GetInt("bookSignState1", 0), 2);
}

TEST_F(Book, AtLevelTwentyTwoTheNewEntriesBlink) {
    OpenBook(22);
    EXPECT_EQ(Sign(4).type, 1);
    // Open and new are separate conditions: entry 4 is open at this level yet carries no mark,
    // although nobody has looked at it in this test.
    EXPECT_FALSE(Sign(4).isNew);
    for (int id : {5, 6}) {
        EXPECT_EQ(Sign(id).type, 1);
        EXPECT_TRUE(Sign(id).isNew);
    }
    EXPECT_EQ(Sign(7).type, 0);
    // The blink: shown for half a second, hidden for the next half, again.
    ButtonBookSign& s = Sign(5);
    // Each sample lies in the middle of a half-second phase, a quarter second from the nearest
    // switch, so the frame already stepped in OpenBook cannot change the answer.
    const std::pair<float, bool> at[] = {{0.25f, true}, {0.75f, false}, {1.25f, true}, {1.75f, false}};
    float t = 0.0f;
    for (const auto& [time, shown] : at) {
        // RunFor takes a duration, hence the difference from the last sample: 0.25 s first, then
        // 0.5 s each time.
        app.RunFor(time - t);
        t = time;
        EXPECT_EQ(s.textNew->ActiveSelf(), shown) << "at " << time << " s";
    }
}

TEST_F(Book, ALockedEntryOpensNothing) {
    OpenBook(2);
    EXPECT_TRUE(B().objZhiYin->ActiveSelf());
    // Tapped directly, since OpenEntry asserts that the detail view opens and here it must stay
    // closed.
    ASSERT_TRUE(app.Tap(Sign(3).GetNode()));
    EXPECT_FALSE(S().GetNode().ActiveSelf());
    EXPECT_TRUE(UI().tipsPanel->ActiveSelf());
    EXPECT_EQ(UI().tips->Text(), "not unlock");
    EXPECT_FALSE(B().objZhiYin->ActiveSelf()) << "any press ends the pointing guide";
    EXPECT_EQ(LD().bookSignState[3], 0);
}

TEST_F(Book, DemonstrationsRunTheirStatesOnTime) {
    struct Case {
        int entry;
        std::vector<float> times;   // states 1 … and the loop's end
    };
    // Entry 0 reads: state 0 until 1.5 s, state 1 until 1.8 s, state 2 until 2.5 s, then state 0
    // again.
    const Case cases[] = {{0, {1.5f, 1.8f, 2.5f}},
                          {1, {1.5f, 1.8f, 2.5f}},
                          {2, {1.5f, 1.9f, 2.5f}},
                          {8, {1.5f, 1.8f, 2.1f, 2.4f, 3.5f}},
                          {9, {1.5f, 1.8f, 2.1f, 2.4f, 3.5f}},
                          {14, {1.5f, 1.9f, 2.5f}}};
    for (const Case& c : cases) {
        OpenBook(150);
        OpenEntry(c.entry);
        EXPECT_EQ(S().state, 0);
        float t = 0.0f;
        for (std::size_t k = 0; k < c.times.size(); ++k) {
            // Each switch must fall within 0.03 s of its time. For entry 0 the first run is 1.47
            // s, then 0.06 s across the switch, which leaves t at 1.53; the next run is 0.24 s, up
            // to 1.77.
            app.RunFor(c.times[k] - 0.03f - t);
            EXPECT_EQ(S().state, static_cast<int>(k)) << "entry " << c.entry << " before " << c.times[k];
            app.RunFor(0.06f);
            t = c.times[k] + 0.03f;
            const int expected = k + 1 == c.times.size() ? 0 : static_cast<int>(k) + 1;
            EXPECT_EQ(S().state, expected) << "entry " << c.entry << " after " << c.times[k];
        }
        EXPECT_FLOAT_EQ(ViewBookShow::LoopLength(c.entry), c.times.back());
        S().Clickback2();
    }
}

TEST_F(Book, TheDoorDemonstrationPlaysItsFourSteps) {
    OpenBook(150);
    OpenEntry(8);
    EXPECT_EQ(ClipOf(8, 0), "Ball-1-XianZhi");
    EXPECT_FALSE(S().StageObject(8, 6)->ActiveSelf());
    EXPECT_TRUE(S().StageObject(8, 7)->ActiveSelf());
    // The samples come just after the switches at 1.5, 1.8, 2.1, 2.4 and 3.5 s: the runs add up to
    // 1.52, 1.82, 2.12, 2.42 and 3.52 s.
    app.RunFor(1.52f);
    EXPECT_EQ(ClipOf(8, 0), "Ball-1-BaoZha");
    app.RunFor(0.3f);
    EXPECT_TRUE(S().StageObject(8, 6)->ActiveSelf());
    EXPECT_FALSE(S().StageObject(8, 7)->ActiveSelf());
    EXPECT_EQ(ClipOf(8, 6), "Suo-BaoZha");
    app.RunFor(0.3f);
    EXPECT_EQ(ClipOf(8, 4), "Ball-1-BaoZha");
    // Object 2 must still idle here; it bursts one step after object 4, so the order is checked
    // and not just the end.
    EXPECT_EQ(ClipOf(8, 2), "Ball-1-XianZhi");
    app.RunFor(0.3f);
    EXPECT_EQ(ClipOf(8, 2), "Ball-1-BaoZha");
    // Back at rest after 3.5 s, everything whole again.
    app.RunFor(1.1f);
    EXPECT_EQ(S().state, 0);
    for (int k : {0, 2, 4}) {
        EXPECT_EQ(ClipOf(8, k), "Ball-1-XianZhi");
        // The clip's name alone would not reveal a picture left shrunken by the burst, so its
        // scale is checked too.
        EXPECT_NEAR(S().StageObject(8, k)->LocalScale().x, 1.0f, 0.05f);
    }
}

TEST_F(Book, TheCoreAndTheNoteReleaseSixTokensFromTheNoteBox) {
    for (int entry : {2, 6}) {
        OpenBook(150);
        OpenEntry(entry);
        app.RunFor(entry == 2 ? 1.52f : 1.92f);
        std::vector<BookReward*> tokens;
        S().tokenArea->GetBehavioursInChildren(tokens);
        ASSERT_EQ(tokens.size(), 6u) << "entry " << entry;
        // The start point is object 2 of entry 6 for both entries, even while entry 2 is the one
        // on show.
        const cl::Vec3 box = S().StageObject(6, 2)->WorldPosition();
        for (const BookReward* t : tokens) {
            ASSERT_FALSE(t->path1.empty());
            EXPECT_NEAR(t->path1.front().x, box.x, 1e-3f);
            EXPECT_NEAR(t->path1.front().y, box.y, 1e-3f);
            EXPECT_EQ(t->tweenPath.IsActive(), true);
        }
        // Within a few seconds all have arrived and gone.
        EXPECT_TRUE(app.RunUntil([&] {
            // Emptied before each look, so that pointers to tokens already destroyed do not linger
            // in the list.
            tokens.clear();
            S().tokenArea->GetBehavioursInChildren(tokens);
            return tokens.empty();
        }, 4.0f)) << "entry " << entry;
        S().Clickback2();
    }
}

TEST_F(Book, TheRandomArrowFliesAtTheMarkedElf) {
    OpenBook(150);
    OpenEntry(15);
    // The target is drawn at random, so the test reads the draw and derives its expectations from
    // it instead of fixing a seed.
    const int r = S().ranIndex;
    ASSERT_TRUE(r >= 0 && r < 3);
    for (int k = 0; k < 3; ++k) {
        // Objects 8 to 10 and 11 to 13 are exchanged in pairs: with r = 1, object 9 is hidden and
        // 12 shown, while 8 and 10 show and 11 and 13 do not.
        EXPECT_EQ(S().StageObject(15, 8 + k)->ActiveSelf(), k != r);
        EXPECT_EQ(S().StageObject(15, 11 + k)->ActiveSelf(), k == r);
    }
    app.RunFor(1.52f);
    std::vector<RandomJian*> arrows;
    S().arrowArea->GetBehavioursInChildren(arrows);
    ASSERT_EQ(arrows.size(), 1u);
    const float angles[3] = {60.0f, 30.0f, -30.0f};
    EXPECT_NEAR(arrows[0]->GetNode().WorldRotationZ(), angles[r], 1e-3f);
    // Started at (−2, −736) of its area, which puts it on the launcher.
    const cl::Vec2 launcher = S().StageObject(15, 0)->CanvasPosition();
    const float travelled = 10.0f * 2.0f * 1.7f * 0.8f;   // two frames of 10 units, area ×1.7, stage ×0.8
    // The product is 27.2 canvas units, so the arrow may be at most 29.2 from the launcher.
    EXPECT_LT((arrows[0]->GetNode().CanvasPosition() - launcher).Length(), travelled + 2.0f);
    app.RunFor(0.38f);
    // It went towards the marked elf and is gone; the marked elf is hit.
    arrows.clear();
    S().arrowArea->GetBehavioursInChildren(arrows);
    std::erase_if(arrows, [](RandomJian* a) { return a->GetNode().IsDestroyPending(); });
    EXPECT_TRUE(arrows.empty());
    // The elves are objects 2, 4 and 6, hence 2 + 2 * r for the marked one.
    EXPECT_EQ(ClipOf(15, 2 + 2 * r), "Ball-1-BaoZha");
    for (int k = 0; k < 3; ++k) {
        if (k == r) continue;
        EXPECT_EQ(ClipOf(15, 2 + 2 * k), "Ball-1-XianZhi");
    }
}

TEST_F(Book, TheLaunchShotFliesUpToTheElf) {
    OpenBook(150);
    OpenEntry(0);
    cl::Node& shot = *S().StageObject(0, 4);
    EXPECT_FALSE(shot.ActiveSelf());
    EXPECT_FALSE(S().imgDark->ActiveSelf());
    app.RunFor(1.52f);
    EXPECT_TRUE(shot.ActiveSelf());
    const float start = shot.LocalPosition().y;
    // At 1000 local units a second the shot covers 20 in the 0.02 s since the launch, so about
    // -369 is expected; the tolerance of 25 allows for a frame more or less.
    EXPECT_NEAR(start, -389.0f + 10.0f * 100.0f * 0.02f, 25.0f);
    app.RunFor(0.2f);
    // In 0.2 s it should rise about 200, and 150 leaves room for frame rounding.
    EXPECT_GT(shot.LocalPosition().y, start + 150.0f) << "10 world units a second";
    app.RunFor(0.1f);
    EXPECT_FALSE(shot.ActiveSelf());
    EXPECT_EQ(ClipOf(0, 2), "Ball-1-BaoZha");
}

TEST_F(Book, AKingHasNoDemonstration) {
    OpenBook(150);
    OpenEntry(16);
    EXPECT_EQ(Text(S().textName), "King");
    EXPECT_EQ(Text(S().textDes), "King of the 11th map");
    EXPECT_TRUE(S().panel[16]->ActiveSelf());
    EXPECT_TRUE(S().imgDark->ActiveSelf());
    // Longer than the 3.5 s of the longest loop timed above, so a state that advanced late would
    // have had time to show.
    app.RunFor(4.0f);
    EXPECT_EQ(S().state, 0);
    EXPECT_FLOAT_EQ(ViewBookShow::LoopLength(16), 0.0f);
}

TEST_F(Book, BackButtonsReturnToTheGridAndToTheMap) {
    OpenBook(150);
    OpenEntry(2);
    // The core has released its tokens by now, which gives the later check for an empty token area
    // something to prove.
    app.RunFor(1.6f);
    ASSERT_TRUE(app.Tap(*S().btnBack));
    app.RunFor(0.25f);
    EXPECT_FALSE(S().GetNode().ActiveSelf());
    EXPECT_FALSE(S().panel[2]->ActiveSelf());
    EXPECT_FALSE(S().objIcon[2]->ActiveSelf());
    EXPECT_TRUE(B().objGrid->ActiveSelf());
    EXPECT_EQ(S().tokenArea->ChildCount(), 0u) << "the tokens go with the view";
    ASSERT_TRUE(app.Tap(*B().btnBack));
    app.RunFor(0.25f);
    EXPECT_FALSE(UI().viewBook->ActiveSelf());
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
    EXPECT_EQ(UI().CurrentStep(), UIStep::SelectLevel);
    // A lower bound, because taps other than the two back buttons may sound the same click.
    EXPECT_GE(app.Audio().CountOneShots("sfx/SoundButtonClick"), 2);
}

TEST_F(Book, EntryTableKeepsItsTexts) {
    const auto& e = ViewBook::Entries();
    EXPECT_STREQ(e[13].description, "Jump attack to  arrow three direction arrow");
    EXPECT_STREQ(e[15].name, "Random Arrow");
    EXPECT_EQ(e[3].openFrom, 3);
    EXPECT_EQ(e[19].newAt, 142);
    // The entry id comes first, then the level reached. Id 20 lies past the last entry, 19, and
    // must answer false at any level rather than read beyond the table.
    EXPECT_TRUE(ViewBook::IsOpen(2, 1));
    EXPECT_FALSE(ViewBook::IsOpen(3, 2));
    EXPECT_TRUE(ViewBook::IsOpen(19, 142));
    EXPECT_FALSE(ViewBook::IsOpen(20, 150));
}

} // namespace
