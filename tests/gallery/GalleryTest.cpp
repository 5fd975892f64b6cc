// The picture gallery as a player meets it: the pictures uncovered by the wisdom total, the quota
// counting down, the exchange code with its date kept, a picture revealed, and the wallpaper and
// screen captures saved as PNG files that open as pictures.
#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"
#include "board/GameController.h"
#include "gallery/CaptureScreenshotMgr.h"
#include "gallery/ScreenshotFile.h"
#include "gallery/ViewPin.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/PngCodec.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

// The tests use this folder twice: the app loads its pictures from it, and the wallpaper test
// decodes its reference picture from it, so both sides of that comparison start from the same
// file.
const std::string kAssets = std::string(CHAINLIGHT_BINARY_DIR) + "/assets";

// Each test gets its own TestApp. Scores and clock are set first and OpenGallery is called after,
// because what the gallery shows is worked out when it opens; a later change of score needs
// another OpenGallery.
class Gallery : public ::testing::Test {
protected:
    // The extra tenth of a second puts the start of each test safely past the logo delay.
    void SetUp() override { app.RunFor(UIManager::HideLogoDelay + 0.1f); }

    UIManager& UI() { return *app.Screens(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    ViewPin& P() { return *UI().viewPin->GetBehaviour<ViewPin>(); }

    // Best scores adding up to `total` over the levels of both modes.
    void SetWisdom(int total) {
        // Both modes are cleared first, so a smaller total after a larger one leaves no old scores
        // behind. Slots then fill greedily with at most 100 each: 399 becomes 100, 100, 100, 99,
        // and 30000, the largest total used here, takes 150 normal and 150 hard slots.
        LD().zhihuiNumNormal.fill(0);
        LD().zhihuiNumHard.fill(0);
        for (std::size_t i = 0; total > 0; ++i) {
            auto& slot = i < 150 ? LD().zhihuiNumNormal[i] : LD().zhihuiNumHard[i - 150];
            slot = std::min(total, 100);
            total -= slot;
        }
    }
    // What the map does: the gallery opens over it.
    void OpenGallery() {
        UI().viewPin->SetActive(true);
        // Tests reopen the gallery without closing it, so this direct call, not the activation, is
        // what refreshes an already open one.
        P().InitData();
        app.Step(1);
    }
    // A missing node or one without text reads as empty, so a comparison with expected words fails
    // instead of crashing.
    std::string Text(const cl::Node* n) { return n && n->GetText() ? n->GetText()->String() : ""; }

    TestApp app;
};

TEST_F(Gallery, PicturesUncoverAtTheirThresholdsAndTheLayoutTurnsAt30000) {
    struct Case {
        int wisdom;
        int uncovered;   // pictures 0 … uncovered − 1 are shown
        bool exchange;
    };
    // The totals sit on both sides of a limit: 399 and 400 around the first picture, 29999 and
    // 30000 around the ninth, which also switches the layout.
    for (const Case c : {Case{399, 0, false}, Case{400, 1, false}, Case{29999, 8, false}, Case{30000, 9, true}}) {
        SetWisdom(c.wisdom);
        ASSERT_EQ(LD().GetZhihuiNum(), c.wisdom);
        OpenGallery();
        for (int i = 0; i < ViewPin::PictureCount; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            EXPECT_EQ(P().stateSui[k], i < c.uncovered ? 1 : 0) << c.wisdom << " picture " << i;
            // imageSui is the cover over a picture, so it is active exactly when the state is 0.
            EXPECT_EQ(P().imageSui[k]->ActiveSelf(), i >= c.uncovered) << c.wisdom << " picture " << i;
        }
        EXPECT_EQ(P().btnSee->ActiveSelf(), c.exchange) << c.wisdom;
        EXPECT_EQ(P().btnClose2->ActiveSelf(), c.exchange) << c.wisdom;
        EXPECT_EQ(P().btnClose->ActiveSelf(), !c.exchange) << c.wisdom;
        EXPECT_EQ(P().textShow->ActiveSelf(), !c.exchange);
        EXPECT_EQ(P().textShow1->ActiveSelf(), !c.exchange);
        EXPECT_EQ(P().textDuihuan->ActiveSelf(), c.exchange);
        EXPECT_EQ(P().textDuihuan1->ActiveSelf(), c.exchange);
    }
    EXPECT_EQ(Text(P().textZhihuiNum[0]), "400");
    EXPECT_EQ(Text(P().textZhihuiNum[8]), "30000");
    EXPECT_EQ(Text(P().textStarNum[0]), "X2");
    EXPECT_EQ(Text(P().textStarNum[8]), "X30");
}

TEST_F(Gallery, TheQuotaCountsDownFromTheReferenceMoment) {
    struct Case {
        cl::LocalDateTime now;
        // The quota is 30000 less 88 for each whole day between the clock and the reference
        // moment, in either direction, and stops at zero. 340 days give 30000 − 29920 = 80; 341
        // would give −8, so 0; one day before gives 29912.
        int quota;
    };
    // 2021-12-08 08:08:08 and 340 days is 2022-11-13 08:08:08.
    const Case cases[] = {{{2022, 11, 13, 8, 8, 8}, 80},
                          {{2022, 11, 14, 8, 8, 7}, 80},    // a second short of 341 days
                          {{2022, 11, 14, 8, 8, 8}, 0},     // 30000 − 88 × 341 is below zero
                          {{2021, 12, 8, 8, 8, 8}, 30000},
                          {{2021, 12, 7, 8, 8, 8}, 29912},  // a day before counts as a day
                          {{2026, 6, 15, 12, 0, 0}, 0}};
    // Any total below 30000 does here: it keeps the layout in which the quota line is shown.
    SetWisdom(1000);
    for (const Case& c : cases) {
        app.Clock().Set(c.now);
        OpenGallery();
        EXPECT_EQ(Text(P().textShow), "Exclusive edition - Redeemable quota:" + std::to_string(c.quota) + "/30000")
            << c.now.year << "-" << c.now.month << "-" << c.now.day;
    }
}

TEST_F(Gallery, TheExchangeDateIsStoredOnceAndTheCodeIsNew) {
    SetWisdom(30000);
    app.Clock().Set({2026, 3, 7, 9, 30, 0});
    OpenGallery();
    // The first opening with 30000 fixes the date from the clock, which is why the clock is set
    // before it.
    EXPECT_EQ(LD().strDuihuanData, "20260307");
    EXPECT_EQ(app.Store().GetString("strDuihuanData", ""), "20260307") << "saved when it is fixed";
    const std::string contact = P().contactLine;
    ASSERT_EQ(contact.substr(0, 4), "    ");
    const std::string first = Text(P().textDuihuan);
    ASSERT_EQ(first.substr(0, 19), "Exchange code:TOKA-");
    const int n = P().exchangeNumber;
    EXPECT_GE(n, 1000);
    EXPECT_LT(n, 9999);
    // The code is the prefix, the drawn four-digit number, the stored date, the wisdom total and
    // the contact line, whose four leading spaces set it apart from the digits.
    EXPECT_EQ(first, "Exchange code:TOKA-" + std::to_string(n) + "20260307" + "30000" + contact);

    // A different day shows whether the date is kept: a date fixed anew would read 20270102.
    app.Clock().Set({2027, 1, 2, 9, 30, 0});
    int other = n;
    // A draw may repeat the earlier number by chance, so up to five openings are tried before the
    // test calls it unchanged.
    for (int i = 0; i < 5 && other == n; ++i) {
        OpenGallery();
        other = P().exchangeNumber;
    }
    EXPECT_EQ(LD().strDuihuanData, "20260307");
    EXPECT_NE(other, n) << "the number is drawn at every opening";
    EXPECT_NE(Text(P().textDuihuan).find("20260307"), std::string::npos);
}

TEST_F(Gallery, AJustUnlockedPictureIsRevealedUnderItsEffect) {
    SetWisdom(5000);
    // The index has to be set before the gallery opens; picture 3 then starts covered, with its
    // effect running over it.
    GameController::GetInstance().pinIndexJh = 3;
    OpenGallery();
    EXPECT_TRUE(P().imageSui[3]->ActiveSelf());
    EXPECT_TRUE(P().objPar[3]->ActiveSelf());
    app.RunFor(1.05f);
    EXPECT_FALSE(P().imageSui[3]->ActiveSelf());
    // The index goes back to -1 once the reveal is done, so picture 3 is no longer marked for one.
    EXPECT_EQ(GameController::GetInstance().pinIndexJh, -1);
    // Picture 4 keeps its cover, so the reveal touched only the picture it was meant for.
    EXPECT_TRUE(P().imageSui[4]->ActiveSelf());
}

TEST_F(Gallery, TheWallpaperIsSavedAsAPngThatOpens) {
    app.Resources().SetPictureFolder(kAssets);
    app.Clock().Set({2026, 1, 5, 3, 4, 9});
    SetWisdom(30000);
    OpenGallery();
    P().ClickSee();
    EXPECT_TRUE(P().imageBizhi->ActiveSelf());
    // The click only shows the wallpaper; the file is looked for after two more frames.
    app.Step(2);
    const std::string path = "/pictures/Screenshots/Screenshot_202615349.png";
    ASSERT_TRUE(app.Files().Exists(path));
    EXPECT_EQ(P().LastSaved(), path);
    cl::Image saved, wallpaper;
    ASSERT_TRUE(cl::PngCodec::Decode(app.Files().Written().at(path), saved));
    ASSERT_TRUE(cl::PngCodec::DecodeFile(kAssets + "/art/gallery/bizhi.png", wallpaper));
    EXPECT_EQ(saved.width, 720);
    EXPECT_EQ(saved.height, 1280);
    // PNG loses nothing, so the saved pixels must equal the decoded asset byte for byte.
    EXPECT_TRUE(saved.rgba == wallpaper.rgba);
    ASSERT_EQ(app.Host().ScannedFiles().size(), 1u);
    EXPECT_EQ(app.Host().ScannedFiles()[0], path);
    app.RunFor(2.0f);
    EXPECT_FALSE(P().imageBizhi->ActiveSelf());

    // A second save in the same second takes the same name and replaces the file.
    app.Clock().Set({2026, 1, 5, 3, 4, 9});
    // The name comes from the clock and not from the argument, so this save lands on the first
    // one's path.
    P().CaptureScreenshot("ignored");
    app.Step(2);
    // Written files are keyed by path, so a replaced file still counts once, while the host is
    // told of both saves.
    EXPECT_EQ(app.Files().Written().size(), 1u);
    EXPECT_EQ(app.Host().ScannedFiles().size(), 2u);
}

TEST_F(Gallery, WithoutAPicturesFolderOrAWritableFileNothingIsHandedOn) {
    app.Resources().SetPictureFolder(kAssets);
    SetWisdom(30000);
    OpenGallery();
    app.Files().SetPicturesDir("");
    P().ClickSee();
    app.Step(3);
    EXPECT_TRUE(app.Files().Written().empty());
    EXPECT_TRUE(app.Host().ScannedFiles().empty());
    EXPECT_TRUE(P().imageBizhi->ActiveSelf()) << "the gallery goes on";

    app.Files().SetPicturesDir("/pictures/");
    // The folder is back but the write fails, which covers the second way a save can end: no path
    // is remembered and none reaches the host.
    app.Files().SetFailWrites(true);
    P().ClickSee();
    app.Step(3);
    EXPECT_TRUE(app.Host().ScannedFiles().empty());
    EXPECT_EQ(P().LastSaved(), "");
    // Closing must still work after both failed saves.
    P().ClickClose();
    app.Step(1);
    EXPECT_FALSE(UI().viewPin->ActiveSelf());
}

TEST_F(Gallery, TheScreenCaptureSavesWhatTheScreenShows) {
    CaptureScreenshotMgr* capture = nullptr;
    std::vector<CaptureScreenshotMgr*> found;
    app.Find("Canvas")->GetBehavioursInChildren(found);
    ASSERT_EQ(found.size(), 1u);
    capture = found[0];
    // Nothing drawn: nothing to save.
    capture->CaptureScreenshot("");
    app.Step(3);
    // The screen was asked for once but gave no picture, so the empty result comes from the
    // missing image and not from a capture that never ran.
    EXPECT_EQ(app.Resources().ScreenRequests(), 1);
    EXPECT_TRUE(app.Files().Written().empty());

    cl::Image screen;
    screen.width = 4;
    screen.height = 2;
    screen.rgba.assign(4 * 2 * 4, 0);
    // The red values run 0, 4, … 28, different in each of the eight pixels, so a flipped or
    // shifted picture would not match.
    for (std::size_t i = 0; i < screen.rgba.size(); i += 4) screen.rgba[i] = static_cast<std::uint8_t>(i), screen.rgba[i + 3] = 255;
    app.Resources().SetScreen(screen);
    app.Clock().Set({2026, 12, 22, 10, 30, 0});
    capture->CaptureScreenshot("");
    app.Step(1);
    EXPECT_TRUE(app.Files().Written().empty()) << "the screen is read once the frame is drawn";
    app.Step(2);
    const std::string path = "/pictures/Screenshots/Screenshot_2026122210300.png";
    ASSERT_TRUE(app.Files().Exists(path));
    cl::Image saved;
    ASSERT_TRUE(cl::PngCodec::Decode(app.Files().Written().at(path), saved));
    EXPECT_EQ(saved.width, 4);
    EXPECT_EQ(saved.height, 2);
    EXPECT_TRUE(saved.rgba == screen.rgba);
    EXPECT_EQ(capture->LastSaved(), path);
}

TEST_F(Gallery, FileNamesHaveNoLeadingZeros) {
    // Single-digit fields show that nothing is padded: 2026, 1, 5, 3, 4, 9 simply join up. The
    // second case has two digits in every field after the year and would read the same either way.
    EXPECT_EQ(ScreenshotFile::GetCurTime({2026, 1, 5, 3, 4, 9}), "Screenshot_202615349.png");
    EXPECT_EQ(ScreenshotFile::GetCurTime({2026, 12, 31, 23, 59, 59}), "Screenshot_20261231235959.png");
}

} // namespace
