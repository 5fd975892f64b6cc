/*
 * Checks the game controller's starting values and what its per-run reset clears, keeps or copies
 * from the saved data. The fixture resets both singletons around each test, so a test can dirty
 * them freely. The second test fills the fields with values that differ from the expected result,
 * calls InitGameData once, then checks the outcome group by group.
 */
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "store/LocalData.h"

namespace {

class GameControllerTest : public ::testing::Test {
protected:
    // Both singletons outlive a test, so they are reset here as well as in TearDown: a test
    // neither inherits state from earlier code nor leaves any behind.
    void SetUp() override {
        GameController::ResetForTests();
        LocalData::ResetForTests();
    }
    void TearDown() override {
        GameController::ResetForTests();
        LocalData::ResetForTests();
    }
};

TEST_F(GameControllerTest, StartsWithTheDocumentedValues) {
    const GameController& g = GameController::GetInstance();
    // Comparing addresses shows that repeated calls return the same object, not equal copies.
    EXPECT_EQ(&g, &GameController::GetInstance());
    EXPECT_EQ(g.currentLevel, 0);
    EXPECT_EQ(g.index1 + g.index2 + g.index3 + g.index4, 0);
    EXPECT_EQ(g.chuanFuZhuID0, -1);
    EXPECT_EQ(g.chuanFuZhuID3, -1);
    EXPECT_EQ(g.fuzhuState, 1);
    EXPECT_EQ(g.pinIndexJh, -1);
    EXPECT_EQ(g.targetPosition, cl::Vec3(0, 0, 0));
    EXPECT_EQ(g.scoreSign, (std::array<int, 19>{0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 12}));
    EXPECT_EQ(g.itemNumArr, (std::array<int, 7>{}));
    for (int s : g.starNum) EXPECT_EQ(s, 0);
    EXPECT_TRUE(GameController::PHONE_VERSION);
}

TEST_F(GameControllerTest, InitGameDataResetsTheRunAndKeepsTheRest) {
    GameController& g = GameController::GetInstance();
    // A run that left everything dirty.
    g.zhihuiAdd = g.gameTotalSignNum = g.gameDestroySignNum = g.currentLevelScore = g.currentLevelCoinNum = 9;
    g.currentLevelKillNum = g.currentLevelTime = g.scoreTotal = g.clickTime = g.gameCurrentJHNum = 9;
    g.clickWrong = g.clickTotal = g.clickRight = 9;
    g.winHelp = g.hasNew = g.hasWan = g.hasNewLast = g.hasNotOpenNext = true;
    // Four different values, none of them -1, so an index that the reset skips shows up below.
    g.index1 = 3, g.index2 = 4, g.index3 = 5, g.index4 = 6;
    g.fuzhuState = 0;
    g.chuanFuZhuID0 = 1, g.chuanFuZhuID1 = 2, g.chuanFuZhuID2 = 3, g.chuanFuZhuID3 = 4;
    g.currentLevel = 42, g.curModel = 1, g.playPage = 4, g.stateZhen = 1, g.winHelpCurStep = 2;
    g.openPintu = true, g.pinIndexJh = 3, g.lineBlue = 2;
    // Must be set before InitGameData, which takes its item counts from here. Seven distinct
    // values also expose a copy in the wrong order.
    LocalData::GetInstance().itemNum = {7, 6, 5, 4, 3, 2, 1};

    g.InitGameData();

    for (int v : {g.zhihuiAdd, g.gameTotalSignNum, g.gameDestroySignNum, g.currentLevelScore, g.currentLevelCoinNum,
                  g.currentLevelKillNum, g.currentLevelTime, g.scoreTotal, g.clickTime, g.gameCurrentJHNum,
                  g.clickWrong, g.clickTotal, g.clickRight})
        EXPECT_EQ(v, 0);
    for (bool flag : {g.winHelp, g.hasNew, g.hasWan, g.hasNewLast, g.hasNotOpenNext}) EXPECT_FALSE(flag);
    // The reset value is -1, unlike a fresh controller, whose indexes add up to 0.
    EXPECT_EQ(g.index1, -1);
    EXPECT_EQ(g.index2, -1);
    EXPECT_EQ(g.index3, -1);
    EXPECT_EQ(g.index4, -1);
    EXPECT_EQ(g.fuzhuState, 1);
    EXPECT_EQ(g.itemNumArr, (std::array<int, 7>{7, 6, 5, 4, 3, 2, 1}));
    // Kept between runs.
    EXPECT_EQ(g.chuanFuZhuID0, 1);
    EXPECT_EQ(g.chuanFuZhuID1, 2);
    EXPECT_EQ(g.chuanFuZhuID2, 3);
    EXPECT_EQ(g.chuanFuZhuID3, 4);
    EXPECT_EQ(g.currentLevel, 42);
    EXPECT_EQ(g.curModel, 1);
    EXPECT_EQ(g.playPage, 4);
    EXPECT_EQ(g.stateZhen, 1);
    EXPECT_EQ(g.winHelpCurStep, 2);
    EXPECT_TRUE(g.openPintu);
    EXPECT_EQ(g.pinIndexJh, 3);
    EXPECT_EQ(g.lineBlue, 2);

    // The copy is taken, not shared: spending an item later leaves the run's copy alone.
    LocalData::GetInstance().itemNum[1] = 0;
    // Slot 1 held 6 when the run began; the saved count is now 0, yet the run still sees 6.
    EXPECT_EQ(g.itemNumArr[1], 6);
}

} // namespace
