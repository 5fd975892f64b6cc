/*
 * Holds the single run state and gives access to its per-colour teleport fields by number. The
 * constant tables map a colour to a pointer to member, which the accessors apply to the instance,
 * so callers read and write the named fields themselves. The board's run counters stay valid only
 * after the run-start reset, which needs the current level set beforehand.
 */
#include "GameController.h"

#include "store/LocalData.h"

namespace {

GameController& Instance() {
    static GameController instance;
    return instance;
}

using Field = int GameController::*;
// By teleport colour 1 … 4.
constexpr Field kLine[] = {&GameController::lineBlue, &GameController::lineRed, &GameController::lineGreen,
                           &GameController::linePurple};
constexpr Field kRow[] = {&GameController::rowBlue, &GameController::rowRed, &GameController::rowGreen,
                          &GameController::rowPurple};
constexpr Field kIndex[] = {&GameController::index1, &GameController::index2, &GameController::index3,
                            &GameController::index4};
constexpr Field kLinkedKind[] = {&GameController::chuanFuZhuID0, &GameController::chuanFuZhuID1,
                                 &GameController::chuanFuZhuID2, &GameController::chuanFuZhuID3};

// Colours count from 1, the tables from 0: purple, 4, takes slot 3. Nothing checks the range, so
// callers must pass 1 to 4.
std::size_t Slot(int colour) { return static_cast<std::size_t>(colour - 1); }

} // namespace

GameController& GameController::GetInstance() { return Instance(); }

// Assigns over the existing object, so references already taken from GetInstance stay valid and
// see the initial values.
void GameController::ResetForTests() { Instance() = GameController(); }

int& GameController::TeleportLine(int colour) { return this->*kLine[Slot(colour)]; }
int& GameController::TeleportRow(int colour) { return this->*kRow[Slot(colour)]; }
int& GameController::TeleportIndex(int colour) { return this->*kIndex[Slot(colour)]; }
int& GameController::LinkedKind(int colour) { return this->*kLinkedKind[Slot(colour)]; }

// Level 37 gives page 3; a negative level or one from 150 up gives page 0.
void GameController::InitGameData() {
    // The run's page is its level's own, however the run was started (start panel, advert, retry,
    // first level): the hazards and the page's decoration are read from it while the board is built.
    playPage = currentLevel >= 0 && currentLevel < 150 ? currentLevel / 10 : 0;
    zhihuiAdd = 0;
    gameTotalSignNum = 0;
    gameDestroySignNum = 0;
    currentLevelScore = 0;
    currentLevelCoinNum = 0;
    currentLevelKillNum = 0;
    currentLevelTime = 0;
    scoreTotal = 0;
    clickTime = 0;
    gameCurrentJHNum = 0;
    winHelp = false;
    // Zero is a valid child position, so −1 marks a colour without a teleport.
    index1 = -1;
    index2 = -1;
    index3 = -1;
    index4 = -1;
    fuzhuState = 1;
    hasNew = false;
    hasWan = false;
    hasNewLast = false;
    hasNotOpenNext = false;
    const LocalData& local = LocalData::GetInstance();
    for (std::size_t k = 0; k < itemNumArr.size(); ++k) itemNumArr[k] = local.itemNum[k];
    clickWrong = 0;
    clickTotal = 0;
    clickRight = 0;
}
