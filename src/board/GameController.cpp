#include "GameController.h"

#include "store/LocalData.h"

namespace {

GameController& Instance() {
    static GameController instance;
    return instance;
}

} // namespace

GameController& GameController::GetInstance() { return Instance(); }

void GameController::ResetForTests() { Instance() = GameController(); }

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
