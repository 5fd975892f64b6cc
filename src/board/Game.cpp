/*
 * Runs one board from build to result. InitGame clears leftovers, picks the grid, creates the
 * units and resets the looks; Update then works by currentGameState, with planning in GameWait and
 * the launched chain in GameShoot. ClickShoot moves from the first to the second, and after the
 * wait isHitHeXinSign decides between WinGame and LoseGame, which clear the board and tell either
 * the run's owner or the result screen. Cells find their units through mapDataArrayIndex, which
 * holds one-based child positions in unitCiclePanel, so the order of those children must not
 * change during a run.
 */
#include "board/Game.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/ButtonStart.h"
#include "board/GameController.h"
#include "board/Guides.h"
#include "board/PauseScreen.h"
#include "board/RunOwner.h"
#include "board/ShootSign.h"
#include "board/UnitCicle.h"
#include "board/UnitTemplate.h"
#include "board/rules/LevelCatalog.h"
#include "board/rules/Rules.h"
#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Particles.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/Wiring.h"
#include "platform/Services.h"
#include "kit/ScreenFlow.h"
#include "store/LocalData.h"
#include "kit/Tools.h"

Game* Game::instance = nullptr;

namespace {

void SetText(cl::Node& n, const std::string& text)
{
    if (cl::Text* t = n.GetText()) t->SetText(text);
}

void SetSprite(cl::Node& n, const std::string& texture)
{
    if (cl::Sprite* sp = n.GetSprite()) sp->texture = texture;
}

AudioManager* Audio() { return AudioManager::GetInstance(); }

constexpr int kHammerLessonTurns = 2;

} // namespace

bool Game::WinHelpOffered(int level) { return level >= Guides::Level(Guide::WinHelp); }

bool Game::OnBoardStep() const { return screens->CurrentStep() == UIStep::Game; }

// A paused or decided run does not count as in play, nor does one with another screen over the
// board.
bool Game::RunInPlay() const
{
    return OnBoardStep() && GetNode().ActiveInHierarchy() &&
           (currentGameState == GameState::GameWait || currentGameState == GameState::GameShoot);
}

// Saves at once, so the item is kept even if the run is abandoned right after.
void Game::KeepItem(Item item)
{
    LocalData& ld = LocalData::GetInstance();
    ld.ItemCount(item) += 1;
    ld.SaveLocalData();
}

// Reports missing references by name. A new pointer that the code below uses without a null check
// belongs in this table, since many methods dereference these members directly.
void Game::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("Game");
    check.Need(screens, "screens");
    check.Need(pausePanel, "pausePanel");
    check.Need(static_cast<bool>(noteToken), "noteToken");
    const std::pair<const void*, const char*> refs[] = {
        {buttonShoot, "buttonShoot"}, {buttonStart, "buttonStart"}, {buttonHelp, "buttonHelp"},
        {buttonSet, "buttonSet"}, {buttonUndo, "buttonUndo"}, {unitCiclePanel, "unitCiclePanel"}, {parentText, "parentText"},
        {shootPanel, "shootPanel"}, {shoot, "shoot"}, {boardPanel, "boardPanel"}, {boardClips, "boardClips"},
        {imgMapBack, "imgMapBack"}, {imgMapUp, "imgMapUp"}, {imgRect, "imgRect"}, {noteFillView, "noteFillView"},
        {img0, "img0"}, {img1, "img1"}, {img2, "img2"}, {RewardPanel, "RewardPanel"}, {effChuan, "effChuan"},
        {effTie, "effTie"}, {fuzhiKuang, "fuzhiKuang"}, {textFuzhu, "textFuzhu"}, {fuzhuKai, "fuzhuKai"},
        {fuzhuGuan, "fuzhuGuan"}, {textLevel, "textLevel"}, {objWanMeiMov, "objWanMeiMov"},
        {objMoveBD, "objMoveBD"}, {objMoveBDClips, "objMoveBDClips"}, {imageMiaoZhun, "imageMiaoZhun"},
        {panelShootRandom, "panelShootRandom"}, {buttonWinHelp, "buttonWinHelp"}, {textHelpNum, "textHelpNum"},
        {textHelpNumBack, "textHelpNumBack"}, {imageHelpAD, "imageHelpAD"}, {objRectItem, "objRectItem"}, {buttonJian, "buttonJian"},
        {objHintAni, "objHintAni"}, {hand, "hand"}, {handGuid1, "handGuid1"}, {handGuid2, "handGuid2"},
        {handGuid2Clips, "handGuid2Clips"}, {aniZheZhao, "aniZheZhao"}, {textZhiYin, "textZhiYin"},
        {textZhiYinShade, "textZhiYinShade"},
        {textZhiYinClips, "textZhiYinClips"},
        {objHintRing, "objHintRing"}, {objHazardPanels, "objHazardPanels"}, {chuanParent, "chuanParent"},
        {parentLianji, "parentLianji"}, {winHelpHand, "winHelpHand"}, {winHelpMask, "winHelpMask"},
        {ainWinHelpRect, "ainWinHelpRect"}, {shootJHPanel, "shootJHPanel"}, {hardMode, "hardMode"},
        {buffLeiMingZhiYe, "buffLeiMingZhiYe"}, {buffBuShu, "buffBuShu"}, {buffBuShuClips, "buffBuShuClips"},
        {buffBushuAdd, "buffBushuAdd"}, {ObjItemInfoIcon, "ObjItemInfoIcon"}, {textItemIconInfo, "textItemIconInfo"},
        {buffFeng, "buffFeng"}, {parBlzLeiji, "parBlzLeiji"}, {objParentBileizhen, "objParentBileizhen"},
        {parentStone, "parentStone"}, {parentChuizi, "parentChuizi"}, {parentMofabang, "parentMofabang"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    for (std::size_t i = 0; i < imageBushu.size(); ++i) check.Need(imageBushu[i], "imageBushu[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < effectBack.size(); ++i) check.Need(effectBack[i], "effectBack[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < wm.size(); ++i) check.Need(wm[i], "wm[" + std::to_string(i) + "]");
}

void Game::Awake()
{
    instance = this;
    // Holder of removed children until the end of the frame (see RemoveChildren).
    graveyard_ = &GetNode().AddChild("removed");
    // The holder is inactive, so removed children stop being active as soon as they are moved into
    // it, before their destruction.
    graveyard_->SetActive(false);
}

void Game::OnDestroy()
{
    // Another Game may have taken over the pointer in its own Awake, and that one must not be
    // wiped here.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- tables

void Game::InitMapData(int level) { mapDataArray = customGrid ? *customGrid : LevelCatalog::NormalGrid(level); }
void Game::InitMapData2(int level) { mapDataArray = customGrid ? *customGrid : LevelCatalog::HardGrid(level); }

// Stays in force for later builds until it is called again; passing an empty grid brings back the
// catalog's levels.
void Game::UseCustomBoard(const std::optional<LevelGrid>& grid, const std::optional<LevelGrid>& winIndex)
{
    customGrid = grid;
    customWinIndex = winIndex;
}

// Only queues the board: the next InitGame takes it up for a single build. The owner is kept as a
// plain pointer, so it has to outlive the run it is told about.
void Game::PlayOwnRun(const LevelGrid& grid, const LevelGrid& winIndex, RunOwner& owner)
{
    pendingOwnRun_ = OwnBoard{grid, winIndex, &owner};
}

// Fills the rotation states that GetWinCurRight compares with the units. A custom grid without its
// own win index gets state 1 in all cells, and a win index without a custom grid is ignored.
void Game::InitMapDataWinIndex(int level)
{
    if (customGrid) {
        if (customWinIndex) {
            mapDataArrayWinIndex = *customWinIndex;
        } else {
            for (auto& line : mapDataArrayWinIndex) line.fill(1);
        }
        return;
    }
    mapDataArrayWinIndex = LevelCatalog::WinIndexGrid(level);
}

// The solution order goes by the current level number, even when a custom or owner's grid is on
// the board.
void Game::InitWinArrary()
{
    winArrary = LevelCatalog::WinArray(GameController::GetInstance().currentLevel);
    hand->SetActive(false);
    winHelpHand->SetActive(false);
    winHelpMask->SetActive(false);
}

// ---------------------------------------------------------------- units

int Game::UnitCount() const
{
    return unitCiclePanel ? static_cast<int>(unitCiclePanel->ChildCount()) : 0;
}

// Takes a zero-based child position and gives null when it is out of range, which callers rely on
// instead of checking first.
UnitCicle* Game::UnitAtChild(int index) const
{
    if (!unitCiclePanel || index < 0 || index >= UnitCount()) return nullptr;
    return unitCiclePanel->GetChild(static_cast<std::size_t>(index)).GetBehaviour<UnitCicle>();
}

// The stored index is one-based: a cell holding 3 leads to child 2. An empty cell holds -1, which
// becomes -2 and so gives null.
UnitCicle* Game::UnitAt(int line, int row) const
{
    if (line < 0 || line > 6 || row < 0 || row > 4) return nullptr;
    return UnitAtChild(mapDataArrayIndex[line][row] - 1);
}

UnitCicle* Game::FirstUnit() const
{
    if (firstJH_Line < 0 || firstJH_Line > 6) return nullptr;
    return UnitAt(firstJH_Line, 2);
}

// ---------------------------------------------------------------- building a run

void Game::InitGame()
{
    const GameController& gc = GameController::GetInstance();
    const int L = gc.currentLevel;
    const bool hard = gc.curModel == 1;
    // A board that was not cleared (a run abandoned without Clear) goes first: new units would
    // otherwise sit behind the old ones in the child order the cell index refers to.
    if (UnitCount() > 0) Clear();
    // An owner's board takes the place of the level's for this one build.
    runOwner_ = nullptr;
    // The level's own custom boards are set aside here because an owner's grid may overwrite them
    // for the length of this build.
    const std::optional<LevelGrid> levelGrid = customGrid, levelWinIndex = customWinIndex;
    if (pendingOwnRun_) {
        runOwner_ = pendingOwnRun_->owner;
        customGrid = pendingOwnRun_->grid;
        customWinIndex = pendingOwnRun_->winIndex;
        // Emptied once used, so a later InitGame returns to the level's board instead of repeating
        // the owner's.
        pendingOwnRun_.reset();
    }
    undoTurns_.clear();
    undoCount_ = 0;
    rodGuideWaits_ = false;
    HideBuffEffects();
    ResetButtonsAndHints(L, hard);
    ShowLevelScenery(L);
    BuildBoard(L, hard);
    SetStepBudget(L, hard);
    // Puts the set-aside boards back. This has to come after BuildBoard, which reads both members.
    customGrid = levelGrid;
    customWinIndex = levelWinIndex;
    // The perfect display waits hidden at the core.
    objWanMeiMov->SetActive(false);
    // Positions come from the created units, so this cannot move ahead of BuildBoard.
    objWanMeiMov->SetWorldPosition(GetPositionOfIndex(endIndex));
    // Light what the first unit reaches; teleport aids on the levels that introduce them.
    ResetJHFirst(0);
    if (!hard && Guides::AidLevel(L)) InItChuanFuZhu();
    ResetLaunchAndNoteBar();
    ResetRunLooks(L);
    // First-play tutorials of levels 1 and 2.
    HideGuidHard();
    HideGuid();
    if (FirstPlayTutorial()) SetGuidCurrentStep(Guides::FirstTutorialStep(L));
    // Heartbeat off; the build is done.
    hartState = Heartbeat::Off;
    // Set to false early in the build by ResetButtonsAndHints and back to true here, once units,
    // budget and looks are in place.
    isInitDataFinish = true;
    ShowHardModePieces(hard);
}

// Runs before the board is built, so nothing in here may ask for a unit of the new run.
void Game::ResetButtonsAndHints(int level, bool hard)
{
    // The item bar's home position, taken on the first build only.
    if (!isGetBasePos && objRectItem) {
        vecItemBasePos = objRectItem->LocalPosition();
        // Taken once because ClickJian can leave the bar slid out to x 1000; reading it again on a
        // later build could store that as home.
        isGetBasePos = true;
    }
    // Idle hints off.
    isClickJian = true;
    timeGuid = 0.0f;
    isGuidShow = isGuidUse = false;
    timeItemGuidShow = -10.0f;
    handGuid2->SetActive(false);
    objHintRing->SetActive(false);
    // Win-help count, level label, pause button; no struck units yet.
    const int helpNum = LocalData::GetInstance().ItemCount(Item::WinHelp);
    ShowHelpNum(helpNum);
    textLevel->SetActive(true);
    buttonHelp->SetActive(true);
    numLeiji = 0;
    objHintAni->SetActive(false);
    // The solution order of the win help.
    InitWinArrary();
    // Win-help button: hard mode has none; normal mode from level 3 on, with the advert badge
    // while no item is held.
    if (hard) {
        buttonWinHelp->SetActive(false);
        hardMode->ItemsRefureshTextNum();
    } else {
        buttonWinHelp->SetActive(true);
        imageHelpAD->SetActive(helpNum < 1);
        // An owner's run has no win help, and ClickWinHelp repeats the same test. The solution
        // order follows the level number and need not fit the owner's grid.
        buttonWinHelp->SetActive(WinHelpOffered(level) && !runOwner_);
    }
    // The undo takes turns back in normal mode; hard mode's step limit is its challenge.
    buttonUndo->SetActive(!hard);
    // No info bubble.
    HideItemInfoIcon();
    isInitDataFinish = false;
}

void Game::ShowLevelScenery(int level)
{
    // Game music; the board's clips stop.
    if (auto* a = Audio()) a->PlayMusic(AudioManager::MusicGame0);
    boardClips->Stop();
    // Background pictures and effect; page 4 shows its decoration instead of the effect.
    mapImdex = LevelCatalog::Background(level);
    // One index picks the back picture, the front picture and the effect, so the three arrays have
    // to be kept in step and cover the values the catalog returns.
    const std::size_t background = static_cast<std::size_t>(mapImdex);
    SetSprite(*imgMapBack, spriteMapBack[background]);
    SetSprite(*imgMapUp, spriteMapUp[background]);
    const bool pageFour = GameController::GetInstance().playPage == 4;
    for (auto* e : effectBack) e->SetActive(false);
    effectBack[background]->SetActive(!pageFour);
    effTie->SetActive(pageFour);
    // Teleport levels 50 … 59 show their decoration in place of the front picture.
    const bool teleports = level >= 50 && level <= 59;
    effChuan->SetActive(teleports);
    imgMapUp->SetActive(!teleports);
}

// The order matters: the grid must be loaded before the launch line is looked up, and that line
// must be known before CreateUnit, which uses it to mark the first unit.
void Game::BuildBoard(int level, bool hard)
{
    // Planning state.
    signIndex = 0;
    currentGameState = GameState::GameWait;
    // The level's tables (hard mode builds its win-index grid from the units below).
    if (hard) {
        InitMapData2(level);
    } else {
        InitMapData(level);
        InitMapDataWinIndex(level);
    }
    // With -1 everywhere, a cell that gets no unit is read as empty by UnitAt. Without this,
    // indices of the previous board would point at unrelated new units.
    for (auto& line : mapDataArrayIndex) line.fill(-1);
    // Line of the first unit.
    firstJH_Line = customGrid && !hard ? LevelCatalog::LowestLaunchLine(mapDataArray)
                                       : LevelCatalog::FirstLine(level, hard, mapDataArray);
    // One unit per non-empty cell, in line-then-column order: the child order the cell index refers to.
    for (int line = 0; line < kBoardLines; ++line)
        for (int row = 0; row < kBoardColumns; ++row)
            if (mapDataArray[line][row] != -1) CreateUnit(line, row, hard);
}

// Adds one unit as the last child of unitCiclePanel and records where it sits. signIndex counts
// the units made so far, so it must grow by one per child or cells and units drift apart.
void Game::CreateUnit(int line, int row, bool hard)
{
    GameController& gc = GameController::GetInstance();
    const int code = mapDataArray[line][row];
    const DecodedCell d = DecodeCell(code);
    cl::Node& node = CreateUnitNode(*unitCiclePanel, d.createID);
    node.SetLocalPosition(cl::Vec3{CellX(row), CellY(line), 0.0f});
    node.SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
    UnitCicle* unit = node.GetBehaviour<UnitCicle>();
    if (d.teleportColour >= 1 && d.teleportColour <= 4) {
        // Stored before signIndex grows, so this is the zero-based child position. A teleport unit
        // created third stores 2, while its cell in mapDataArrayIndex stores 3.
        gc.TeleportIndex(d.teleportColour) = signIndex;
        // Cancels the count added further down for a non-zero createID, so such a teleport unit
        // adds nothing to the total that UpdateJHMov compares with.
        gc.gameTotalSignNum -= 1;
    }
    signIndex += 1;
    unit->InitData(d.createID, line, row, d.locked, d.badge, signIndex, row == kLaunchColumn && line == firstJH_Line);
    mapDataArrayIndex[line][row] = signIndex;
    if (d.createID != 0) gc.gameTotalSignNum += 1;
    if (!hard) return;
    // Hard mode: the solved state is the win state, and the plain units come scrambled.
    mapDataArrayWinIndex[line][row] = unit->RotateState();
    // The solved rotation must already be recorded at this point, because RandomRotateState
    // changes the state it is read from. A random draw decides whether the unit is scrambled a
    // second time.
    if (code >= 1 && code <= 55) {
        unit->RandomRotateState();
        if (GetServices().random->Range(0, 2) == 0) unit->RandomRotateState();
    }
}

// Needs the unit total that CreateUnit builds up, so it follows BuildBoard.
void Game::SetStepBudget(int level, bool hard)
{
    const GameController& gc = GameController::GetInstance();
    // Two turns per counted unit with a floor of ten: 12 units give 24 turns, 4 units would give 8
    // and get 10.
    numBushuClick = std::max(10, static_cast<int>(2.0 * gc.gameTotalSignNum));
    // The hammer's lesson leaves two turns until its level is first won.
    if (hard && level == Guides::Level(Guide::Hammer) &&
        LocalData::GetInstance().zhihuiNumHard[static_cast<std::size_t>(level)] == 0)
        numBushuClick = kHammerLessonTurns;
}

void Game::ResetLaunchAndNoteBar()
{
    // Launch shot and launch button back to their start.
    shoot->InitData();
    isHitHeXinSign = false;
    gameTime = 0.0f;
    buttonStart->InitData();
    // Note bar empty; each token moves it by moveNum.
    imgRect->SetLocalPosition(cl::Vec3{-500.0f, -7.0f, 0.0f});
    const int scoreTotal = GameController::GetInstance().scoreTotal;
    // Whole-number division: a total of 7 gives steps of 85, and the sixth token already brings
    // the bar from -500 to its cap of 0. A total above 600 would give 0, which the next line
    // raises to 1 so that the bar still moves.
    moveNum = scoreTotal == 0 ? 0.0f : static_cast<float>(600 / scoreTotal);
    if (moveNum <= 0.0f) moveNum = 1.0f;
    for (cl::Node* n : {img0, img1, img2})
        n->SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
    // Keeps the bar's target apart from the node's position, which lags behind while a tween runs.
    // It must match the x given to imgRect above.
    Movex = -500.0f;
}

void Game::ResetRunLooks(int level)
{
    // Combo counter.
    lianjiNum = 0;
    // Aid tip closed.
    timeFuzhu = 0.0f;
    fuzhuTipState = AidTip::Closed;
    fuzhiKuang->SetActive(false);
    textFuzhu->SetActive(false);
    fuzhuKai->SetActive(true);
    fuzhuGuan->SetActive(false);
    // Board shake idle; settings button.
    zhenTime = 0.0f;
    zhenState = ShakeState::Idle;
    buttonSet->SetActive(true);
    // Level label; aim sight hidden.
    SetText(*textLevel, runOwner_ ? runOwner_->RunTitle() : "Level " + std::to_string(level + 1));
    imageMiaoZhun->SetActive(false);
}

void Game::ShowHardModePieces(bool hard)
{
    // Hard mode's item bar, its slide toggle and the hazard panels.
    objRectItem->SetActive(hard);
    buttonJian->SetActive(hard);
    objHazardPanels->SetActive(hard);
    if (!hard) return;
    objRectItem->SetLocalPosition(vecItemBasePos);
    // A scale of -1 is how ClickJian recognises the bar at home, so it has to be set together with
    // the home position.
    buttonJian->SetLocalScale(cl::Vec3{-1.0f, 1.0f, 1.0f});
    InitBuff();
}

// ---------------------------------------------------------------- per frame

void Game::Update(float dt)
{
    gameTime += dt;
    if (noteFillView && imgRect) {
        // Turns the bar's x of -500 to 0 into a fill of 0 to 1; halfway, at -250, the fill is 0.5.
        const float share = std::clamp((imgRect->LocalPosition().x + 500.0f) / 500.0f, 0.0f, 1.0f);
        noteFillView->SetLocalScale(cl::Vec3{share, 1.0f, 1.0f});
    }
    GameController& gc = GameController::GetInstance();
    if (currentGameState == GameState::GameShoot) {
        shootWaitTime += dt;
        // A screen over the board (a tip) holds the decision until the board is current again:
        // decided under it, the run would end with no panel and stay frozen.
        if (shootWaitTime > 3.0f && OnBoardStep()) {
            shootWaitTime = 0.0f;
            // The flag is cleared at build time and read only when the wait is over, so a hit at
            // any moment before then still wins.
            if (isHitHeXinSign) {
                if (currentGameState != GameState::GameWin) currentGameState = GameState::GameWin;
                WinGame();
            } else {
                if (currentGameState != GameState::GameLose) currentGameState = GameState::GameLose;
                LoseGame();
            }
        }
        // These steps also run in the frame that has just decided the run, after its units were
        // removed, so they must cope with an empty board.
        updateLianji(dt);
        // With the aid on, the tip opens after one second and closes after five more, over and
        // over while the launch runs. The timer restarts at both changes.
        if (gc.fuzhuState == 1) {
            timeFuzhu += dt;
            if (fuzhuTipState == AidTip::Closed && timeFuzhu > 1.0f) {
                timeFuzhu = 0.0f;
                fuzhuTipState = AidTip::Open;
                fuzhiKuang->SetActive(true);
                textFuzhu->SetActive(true);
            } else if (fuzhuTipState == AidTip::Open && timeFuzhu > 5.0f) {
                timeFuzhu = 0.0f;
                fuzhuTipState = AidTip::Closed;
                fuzhiKuang->SetActive(false);
                textFuzhu->SetActive(false);
            }
        }
        UpdateZhen(dt);
        UpdateWMMov(dt);
    } else if (currentGameState == GameState::GameWait) {
        if (UndoKeyPressed()) ClickUndo();
        UpdateJHMov(dt);
        UpdateWMMov(dt);
        UpdateHartSound(dt);
        // The win-help guide's level runs the guide instead.
        if (gc.curModel != 1) {
            if (Guides::On(Guide::WinHelp, gc.curModel, gc.currentLevel)) UpdateZhiyinGuid(dt);
            else UpdateWinHelp(dt);
        }
    }
    // Runs in all states, so the button also follows a launch or a pause that has ended the
    // planning.
    RefreshUndoButton();
}

// ---------------------------------------------------------------- win, lose, pause

void Game::WinGame()
{
    if (!OnBoardStep()) return;
    // Clear looks at currentGameState: the callers here have already set GameWin, which keeps it
    // from reporting the run as left and taking the owner away before RunDecided.
    Clear();
    currentGameState = GameState::GameWin;
    if (auto* a = Audio()) a->StopMusic2();
    // The owner is taken out of the member before it is called, so it can start its next run from
    // inside the call without that run's owner being overwritten afterwards. An owned run shows no
    // result screen.
    if (RunOwner* owner = std::exchange(runOwner_, nullptr)) {
        owner->RunDecided(true);
        return;
    }
    screens->ShowOrHideUI(UIStep::Win, true, "");
}

void Game::LoseGame()
{
    // With another screen on top nothing is cleared or reported, so the caller has to try at a
    // time when the board is current.
    if (!OnBoardStep()) return;
    Clear();
    currentGameState = GameState::GameLose;
    if (auto* a = Audio()) a->StopMusic2();
    AudioManager::PlayEffect(AudioManager::SoundGameLose);
    if (RunOwner* owner = std::exchange(runOwner_, nullptr)) {
        owner->RunDecided(false);
        return;
    }
    screens->ShowOrHideUI(UIStep::Lose, true, "");
}

void Game::PauseGame()
{
    if (!OnBoardStep()) return;
    // The state must be handed over before the next line overwrites it, or the pause panel would
    // not know whether to return to planning or to a running launch.
    pausePanel->RememberState(currentGameState);
    currentGameState = GameState::GamePause;
    screens->ShowOrHideUI(UIStep::Pause, true, "");
    if (auto* a = Audio()) a->StopMusic();
    // From the fifth level on a pause is a moment for the host's interstitial advert.
    if (GameController::GetInstance().currentLevel > 3)
        if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->ShowInterstitialAd();
}

void Game::SetGameState(GameState state)
{
    // A repeated request for the same state does nothing, so a result or a pause is not triggered
    // twice this way.
    if (state == currentGameState) return;
    currentGameState = state;
    switch (state) {
    case GameState::GamePause: PauseGame(); break;
    case GameState::GameWin: WinGame(); break;
    case GameState::GameLose: LoseGame(); break;
    case GameState::GameShoot:
        shootWaitTime = 0.0f;
        isRondom = false;
        // The launch ends the planning: no turn made before it can be taken back.
        undoTurns_.clear();
        break;
    default: break;
    }
}

// Sets the state directly instead of through SetGameState, so the resets of its GameShoot case are
// repeated here. A change to one belongs in the other.
void Game::ClickShoot()
{
    if (!OnBoardStep() || currentGameState != GameState::GameWait) return;
    shootWaitTime = 0.0f;
    isRondom = false;
    currentGameState = GameState::GameShoot;
    // The launch ends the planning: no turn made before it can be taken back.
    undoTurns_.clear();
    AudioManager::PlayEffect(AudioManager::SoundShoot);
    shoot->StartMove();
}

void Game::ClickHelp()
{
    // The first level cannot be paused with this button.
    if (GameController::GetInstance().currentLevel == 0) return;
    if (!OnBoardStep() || currentGameState != GameState::GameWait) return;
    Tweens().Punch(*buttonHelp, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    PauseGame();
}

void Game::ClickWinHelp()
{
    if (currentGameState != GameState::GameWait) return;
    if (GameController::GetInstance().winHelp) return;
    if (!WinHelpOffered(GameController::GetInstance().currentLevel) || runOwner_) return;
    clickWin();
}

// Slides hard mode's item bar in or out. The button's x scale doubles as the record of where the
// bar is: -1 means at home, 1 means slid away to x 1000.
void Game::ClickJian()
{
    if (currentGameState != GameState::GameWait || !buttonJian || !objRectItem) return;
    isClickJian = false;
    // The half second covers the 0.3 s slide.
    Invoke("ResetJian", 0.5f, [this] { ResetJian(); });
    if (buttonJian->LocalScale().x != -1.0f) {
        buttonJian->SetLocalScale(cl::Vec3{-1.0f, 1.0f, 1.0f});
        Tweens().LocalMoveX(*objRectItem, vecItemBasePos.x, 0.3f);
    } else {
        buttonJian->SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
        Tweens().LocalMoveX(*objRectItem, 1000.0f, 0.3f);
    }
}

// ---------------------------------------------------------------- note tokens and note bar

void Game::CreateYinfu(cl::Vec3 worldPosition, int kind)
{
    if (kind < 0 || kind >= kKindCount) return;
    // scoreSign gives the number of tokens for this kind; a count of 0 creates none.
    const int n = scoreSign[static_cast<std::size_t>(kind)];
    for (int i = 0; i < n; ++i) {
        const int type = GetServices().random->Range(0, 2) == 0 ? 0 : 10;
        noteToken(*RewardPanel, worldPosition, img0, type, n, i);
    }
}

// Plays the pulse for an arriving token and moves the bar one step. Scales go back to 1 first, so
// pulses of tokens in quick succession do not build on each other's half-grown sizes.
void Game::MoveRect(int type)
{
    for (cl::Node* n : {img0, img1, img2})
        n->SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
    auto pulse = [this](cl::Node* n, float sx, float sy) {
        Tweens().Scale(*n, cl::Vec3{sx, sy, 1.0f}, 0.05f).SetLoops(2, cl::LoopType::Yoyo);
    };
    if (type == 1) {
        pulse(img0, 2.0f, 2.0f);
        pulse(img1, 1.0f, 2.0f);
        pulse(img2, 2.0f, 2.0f);
    } else {
        pulse(img0, 1.5f, 1.5f);
    }
    // Two loops of 0.05 s end after 0.1 s, so the reset at 0.15 s comes after the pulse and clears
    // what is left of it.
    Invoke("ResetRect", 0.15f, [this] { ResetRect(); });
    // Movex advances even if the last tween is still under way, so no token's step is lost; the
    // cap at 0 stops the bar at full.
    Movex = std::min(0.0f, Movex + moveNum);
    Tweens().LocalMove(*imgRect, cl::Vec3{Movex, -3.0f, 0.0f}, 0.2f);
}

void Game::ResetRect()
{
    for (cl::Node* n : {img0, img1, img2})
        n->SetLocalScale(cl::Vec3{1.0f, 1.0f, 1.0f});
}

// ---------------------------------------------------------------- shake and heartbeat

void Game::startZhen()
{
    if (zhenState != ShakeState::Idle) return;
    if (GameController::GetInstance().stateZhen == 1 && GetServices().host) GetServices().host->Vibrate();
    zhenTime = 0.0f;
    zhenState = ShakeState::Shaking;
}

// Called only while the launch runs, so a shake begun in that state waits if the state changes and
// goes on from the same zhenTime.
void Game::UpdateZhen(float dt)
{
    if (zhenState != ShakeState::Shaking) return;
    // zhenTime is 0 only in the first frame of a shake, which keeps the clip from being started
    // again during it.
    if (boardClips && !boardClips->IsPlaying("Game") && zhenTime == 0.0f) boardClips->Play("Game");
    zhenTime += dt;
    if (zhenTime >= 0.45f) {
        boardClips->Stop();
        // The clip may be stopped in the middle of a swing, so the board is put back to its rest
        // position by hand.
        boardPanel->SetLocalPosition(cl::Vec3{0.0f, 0.0f, 0.0f});
        zhenState = ShakeState::Idle;
    }
}

// Counts down and sounds once each 5 seconds while beating; it runs in planning only.
void Game::UpdateHartSound(float dt)
{
    if (hartState != Heartbeat::Beating) return;
    hartTime -= dt;
    if (hartTime <= 0.0f) {
        AudioManager::PlayEffect(AudioManager::BuffSnakeEnd);
        hartTime = 5.0f;
    }
}

// ---------------------------------------------------------------- clean-up

// Children leave their parent at once (into an inactive holder) and are destroyed at the end of
// the frame, so a board rebuilt in the same frame never sees the old units.
void Game::RemoveChildren(cl::Node* parent)
{
    if (!parent) return;
    if (!graveyard_) return;
    // Goes from the last child to the first because SetParent takes the child out of this list;
    // counting upwards would skip the neighbour that moves into the gap.
    for (std::size_t i = parent->ChildCount(); i-- > 0;) {
        cl::Node& child = parent->GetChild(i);
        if (shoot && &child == &shoot->GetNode()) continue;   // the launch shot is the board's own
        child.SetParent(*graveyard_, true);
        child.Destroy();
    }
}

// Empties the board and hides its controls, but leaves currentGameState alone. Callers that end a
// run must set the result first, since the last step here uses it to tell a decided run from an
// abandoned one.
void Game::Clear()
{
    textLevel->SetActive(false);
    buttonHelp->SetActive(false);
    buttonSet->SetActive(false);
    buttonUndo->SetActive(false);
    undoTurns_.clear();
    // Removing the children at once brings UnitCount to 0, so a build in the same frame starts its
    // child positions from zero again.
    for (cl::Node* parent : {shootPanel, shootJHPanel, unitCiclePanel, RewardPanel, panelShootRandom, chuanParent,
                              objParentBileizhen, parentMofabang, parentChuizi, parentLianji, parentStone, parentText})
        RemoveChildren(parent);
    for (auto* e : effectBack) e->SetActive(false);
    effTie->SetActive(false);
    HideGuidHard();
    HideGuid();
    rodGuideWaits_ = false;
    HideBuffEffects();
    if (GameController::GetInstance().curModel == 1) {
        objRectItem->SetActive(false);
        buttonJian->SetActive(false);
        objHazardPanels->SetActive(false);
        if (auto* a = Audio()) a->StopSound();
    }
    // A run left undecided (the pause panel's quit) goes back to its owner.
    if (runOwner_ && currentGameState != GameState::GameWin && currentGameState != GameState::GameLose) {
        RunOwner* owner = std::exchange(runOwner_, nullptr);
        // runOwner_ is already empty here, so a build started from inside RunLeft does not report
        // the same run a second time.
        owner->RunLeft();
    }
}

// ---------------------------------------------------------------- positions

cl::Vec3 Game::GetPositionOfIndex(int index) const
{
    if (!unitCiclePanel || index < 0 || index >= UnitCount()) return cl::Vec3{};
    return unitCiclePanel->GetChild(static_cast<std::size_t>(index)).WorldPosition();
}

// Position within unitCiclePanel, unlike GetPositionOfIndex, which gives world space. An index out
// of range yields a default vector, not an error.
cl::Vec3 Game::GetPositionOfSign(int index) const
{
    if (!unitCiclePanel || index < 0 || index >= UnitCount()) return cl::Vec3{};
    return unitCiclePanel->GetChild(static_cast<std::size_t>(index)).LocalPosition();
}

cl::Vec3 Game::GetSignPos(int i) const { return GetPositionOfSign(i); }

// True when the unit stands in its solved rotation. A missing unit counts as not right.
bool Game::GetWinCurRight(int index) const
{
    UnitCicle* u = UnitAtChild(index);
    if (!u) return false;
    return u->RotateState() == mapDataArrayWinIndex[u->Line()][u->Row()];
}

void Game::ResetAllBallPositionBase()
{
    if (!objWanMeiMov || !objWanMeiMov->ActiveSelf()) return;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        // Stones and target kinds keep their base position.
        if (!u || u->ImageID() == kKindStone || IsTargetKind(u->ImageID())) continue;
        u->ResetBasePosition();
    }
}

void Game::RefureshCicle()
{
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (u && u->ImageID() > kKindStone) u->ReInitData();
    }
    Invoke("aaa", 0.2f, [this] { aaa(); });
}

// ---------------------------------------------------------------- chain

void Game::SetStartCell(int line, int row)
{
    startLine = line;
    startRow = row;
}

// Tells whether the way through a cell is free. Only an active unit with CreateID 0 in hard mode
// blocks it; cells off the board and empty cells count as free. A rotate other than -1 also shows
// the blocked look at the stone.
bool Game::RefushNoStone(int line, int row, int rotate)
{
    if (line < 0 || line > 6 || row < 0 || row > 4) return true;
    if (GameController::GetInstance().curModel != 1) return true;
    UnitCicle* u = UnitAt(line, row);
    if (!u) return true;
    if (u->CreateID() != 0 || !u->GetNode().ActiveSelf()) return true;
    if (rotate != -1) CreateStoneBJ(rotate, u->GetNode().LocalPosition());
    return false;
}

// Planning counterpart of RefushBallState: sets the lit state of one cell, provided no stone
// stands between it and the source cell in value0 and value1. Both values 0 mean that no source is
// given.
void Game::RefushJH(int line, int row, bool jh, int value0, int value1)
{
    if (!(value0 == 0 && value1 == 0)) {
        if (!RefushNoStone(line + (value0 - line) / 2, row + (value1 - row) / 2, -1)) return;
    }
    if (line < 0 || line > 6 || row < 0 || row > 4) return;
    UnitCicle* u = UnitAt(line, row);
    if (!u || u->ImageID() <= kKindStone) return;
    u->SetJH(jh, 0);
}

void Game::RefushBallState(int line, int row, int value0, int value1)
{
    if (!(value0 == 0 && value1 == 0)) {
        // The direction runs from the source to the target, and is passed on so that a blocking
        // stone can show from which side it was struck.
        const int rotate = DirectionCode(line - value0, row - value1);
        if (!RefushNoStone(line + (value0 - line) / 2, row + (value1 - row) / 2, rotate)) return;
    }
    if (line < 0 || line > 6 || row < 0 || row > 4) return;
    UnitCicle* u = UnitAt(line, row);
    if (!u) return;
    // Only a waiting unit is started, so a chain that loops back does not set off the same unit
    // again.
    if (u->CurrentUnitState() == unitCicleState::wait) u->SetUnitState(unitCicleState::shoot);
}

// Puts out the lit units before the reach is worked out afresh. The first unit is left out because
// the reach starts from it.
void Game::ResetJH()
{
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (!u || u->CreateID() <= 0 || u->ImageID() <= kKindStone || u->IsFirst()) continue;
        u->ResetActivation();
    }
}

void Game::ResetJHFirst(int type)
{
    GameController& gc = GameController::GetInstance();
    // In hard mode either of these may take over the refresh; when one returns true, nothing is
    // counted or lit here.
    if (gc.curModel == 1 && (StoneChangeJH() || LeijiChangeJH())) return;
    // Starts at 1 for the first unit itself. This has to be set before RefushAroundJH spreads out
    // from it, or the units found would be lost from the count.
    gc.gameCurrentJHNum = 1;
    if (UnitCicle* first = FirstUnit()) first->RefushAroundJH(true);
    // Type 1 follows a change on the board and arms UpdateJHMov; the build passes 0, so a fresh
    // board does not set off that delayed step.
    if (type == 1) {
        isJHTime = true;
        jhTime = 0.0f;
        jhNum = 0.0f;
    }
}

// Recalculates the whole reach after a change. In hard mode both checks run again inside
// ResetJHFirst when they return false here, so they must stand being called twice.
void Game::ResetJhState()
{
    GameController& gc = GameController::GetInstance();
    if (gc.curModel == 1 && (StoneChangeJH() || LeijiChangeJH())) return;
    ResetJH();
    ResetJHFirst(1);
}

// Finishes a refresh 0.1 s after it was armed: updates the units' looks, plays one sound and
// compares the lit count with the total. A new refresh within that time restarts the wait, so
// quick turns share one finish.
void Game::UpdateJHMov(float dt)
{
    if (!isJHTime) return;
    jhTime += dt;
    if (jhTime <= 0.1f) return;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (!u || u->CreateID() <= 0 || u->IsFirst()) continue;
        u->ResetOldAndPlayMov();
    }
    // Tested from the highest limit down, so one sound plays at most: 2500 gives the middle one,
    // and 0 stays silent.
    if (jhNum >= 100000.0f) AudioManager::PlayEffect(AudioManager::SoundRightEnd);
    else if (jhNum >= 1000.0f) AudioManager::PlayEffect(AudioManager::SoundRightScendEnd);
    else if (jhNum > 0.0f) AudioManager::PlayEffect(AudioManager::SoundRight);
    isJHTime = false;
    jhTime = 0.0f;
    jhNum = 0.0f;
    GameController& gc = GameController::GetInstance();
    // The count includes the first unit, so a board with 12 counted units is complete at 12, not
    // 11.
    if (gc.gameCurrentJHNum == gc.gameTotalSignNum) {
        // When hard mode's extra check holds this back, the perfect display is neither started nor
        // stopped and keeps its present state.
        if (gc.curModel != 1 || !GetNumShandiann()) SetWanMeiMov(true);
    } else {
        SetWanMeiMov(false);
    }
}

// ---------------------------------------------------------------- idle hints

void Game::ResetGuidShow()
{
    objHintAni->SetActive(false);
    // Restarts the idle wait, so the hint is due only after a full new stretch without input.
    timeGuid = 0.0f;
}
