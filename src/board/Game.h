#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/HardMode.h"
#include "board/rules/Rules.h"
#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace cl {
class ClipPlayer;
class Particles;
}
class UnitCicle;
class ShootSign;
class ButtonStart;
class ScreenFlow;
class PauseScreen;
class RunOwner;
enum class Guide;

// State of the board.
enum class GameState { GameTask = 0, GamePause = 1, GameWin = 2, GameLose = 3, GameWait = 4, GameShoot = 5 };

// The board's shake after the core fires.
enum class ShakeState { Idle = 0, Shaking = 1 };
// The aid tip beside a running chain.
enum class AidTip { Closed = 0, Open = 1 };
// The heartbeat under the step limit: off, beating while few turns are left, stopped by a potion.
enum class Heartbeat { Off = -1, Beating = 0, Stopped = 1 };
// The perfect display's fade.
enum class FadeState { Steady = 0, FadingIn = 1, FadingOut = 2 };

// The note-token template: starts one token of a burst at a world position, flying to target
// (CoinReward::InitData's arguments), as a new child of parent.
using NoteTokenTemplate =
    std::function<void(cl::Node& parent, cl::Vec3 worldPosition, cl::Node* target, int type, int num, int index)>;

// The board screen's controller: builds a level run, runs its state machine and the per-frame
// timers, and clears it again. One instance lives on the board screen's root node for the whole
// process; `Game::instance` points at it while that node exists (set in Awake, cleared in OnDestroy).
//
// Its public fields are the scene's references, set once by the scene assembler and checked by
// CheckWiring. The run state is its own: other classes read it through the accessors and change it
// only through the named operations below.
class Game : public cl::Behaviour {
public:
    static Game* instance;
    static Game* GetInstance() { return instance; }

    // ================================================================ scene references
    // (set by the scene assembler; non-owning, checked by CheckWiring)
    ScreenFlow* screens = nullptr;         // the screen manager
    PauseScreen* pausePanel = nullptr;     // keeps the state a pause interrupted
    HardMode* hardMode = nullptr;          // the hazard pieces of the screen
    NoteTokenTemplate noteToken;
    // The board and its buttons.
    cl::Node* buttonShoot = nullptr;
    ButtonStart* buttonStart = nullptr;   // behaviour on buttonShoot
    cl::Node* buttonHelp = nullptr;
    cl::Node* buttonSet = nullptr;
    cl::Node* buttonUndo = nullptr;        // normal mode: takes the last turn back
    cl::Node* unitCiclePanel = nullptr;
    cl::Node* parentText = nullptr;
    cl::Node* shootPanel = nullptr;        // parent of the launch shot and free shots
    ShootSign* shoot = nullptr;
    cl::Node* boardPanel = nullptr;        // the node the board clips animate (shake, zoom)
    cl::ClipPlayer* boardClips = nullptr;
    cl::Node* imgMapBack = nullptr;
    cl::Node* imgMapUp = nullptr;
    std::array<std::string, 8> spriteMapBack{};
    std::array<std::string, 8> spriteMapUp{};
    std::array<cl::Node*, 8> effectBack{};
    cl::Node* effChuan = nullptr;
    cl::Node* effTie = nullptr;
    cl::Node* textLevel = nullptr;
    // The note bar.
    cl::Node* imgRect = nullptr;
    cl::Node* noteFillView = nullptr;      // the visible fill, stretched to imgRect's x each frame
    cl::Node* img0 = nullptr;
    cl::Node* img1 = nullptr;
    cl::Node* img2 = nullptr;
    cl::Node* RewardPanel = nullptr;
    // The aid tip.
    cl::Node* fuzhiKuang = nullptr;
    cl::Node* textFuzhu = nullptr;
    cl::Node* fuzhuKai = nullptr;
    cl::Node* fuzhuGuan = nullptr;
    // Teleports (GameTeleport.cpp).
    cl::Node* chuanParent = nullptr;       // holder of the teleport bursts
    // Combo and perfect display (GameCombo.cpp).
    cl::Node* parentLianji = nullptr;      // holder of the combo labels
    cl::Node* objWanMeiMov = nullptr;
    cl::Node* objMoveBD = nullptr;
    cl::ClipPlayer* objMoveBDClips = nullptr;   // plays "Dance-Ball" on objMoveBD
    std::array<cl::Node*, 8> wm{};         // the perfect display's eight layers
    // Random launcher and shot objects (GameRandom.cpp).
    cl::Node* imageMiaoZhun = nullptr;
    cl::Node* panelShootRandom = nullptr;
    cl::Node* shootJHPanel = nullptr;      // parent of the activation shots
    // Win help and its idle hint (GameWinHelp.cpp).
    cl::Node* buttonWinHelp = nullptr;
    cl::Node* textHelpNum = nullptr;
    cl::Node* textHelpNumBack = nullptr;   // the count's badge, shown with a count above 0
    cl::Node* imageHelpAD = nullptr;
    cl::Node* objHintAni = nullptr;        // idle hint animation
    cl::Node* objHintRing = nullptr;
    cl::Node* winHelpHand = nullptr;       // the hint hand
    cl::Node* winHelpMask = nullptr;       // the mask behind the hint
    cl::ClipPlayer* ainWinHelpRect = nullptr;   // plays "ZheZhaoJinRu" on the mask
    // Hard mode: item bar, hazard panels, step limit, info bubble (GameBuff.cpp).
    cl::Node* objRectItem = nullptr;
    cl::Node* buttonJian = nullptr;
    cl::Node* objHazardPanels = nullptr;
    cl::Node* buffLeiMingZhiYe = nullptr;      // thunder-night overlay while lightning is in the run
    cl::Node* buffBuShu = nullptr;             // the step-limit display
    cl::ClipPlayer* buffBuShuClips = nullptr;  // its clips: "bushu-BUFFchuxian", "bushu-BUFFxunhuan"
    std::array<cl::Node*, 10> imageBushu{};    // marks of turns spent
    cl::Node* buffBushuAdd = nullptr;          // the step potion's effect ("bushu-zengjiadaoju")
    cl::Node* ObjItemInfoIcon = nullptr;       // the info bubble of a countdown icon
    cl::Node* textItemIconInfo = nullptr;
    // Fog and lightning (GameLeiji.cpp).
    cl::Node* buffFeng = nullptr;              // fan effect
    cl::Node* parBlzLeiji = nullptr;           // rod discharge particles
    cl::Node* objParentBileizhen = nullptr;    // holder of the lightning rod (its only child)
    // Stones, hammer and magic wand (GameStone.cpp).
    cl::Node* parentStone = nullptr;           // arrival puffs, smash bursts, blocked-shot effects
    cl::Node* parentChuizi = nullptr;          // holder of the hammer (its only child)
    cl::Node* parentMofabang = nullptr;        // holder of the wand (its only child)
    // Guides (GameGuid.cpp).
    cl::Node* hand = nullptr;                  // the pointing hand; its position is the fingertip
    cl::Node* handGuid1 = nullptr;             // tap marker under the fingertip (a child of the hand)
    cl::Node* handGuid2 = nullptr;             // the drag demonstration's hand
    cl::ClipPlayer* handGuid2Clips = nullptr;  // plays "hand_home" on it
    cl::ClipPlayer* aniZheZhao = nullptr;      // the mask with its lit spot
    cl::Node* textZhiYin = nullptr;            // the guide text
    cl::Node* textZhiYinShade = nullptr;       // the soft shade behind it
    cl::ClipPlayer* textZhiYinClips = nullptr; // plays "GuidTextChu" on it

    // ================================================================ lifecycle
    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // ================================================================ building and ending a run
    void InitGame();
    void Clear();
    void WinGame();
    void LoseGame();
    void PauseGame();
    void SetGameState(GameState state);
    // The pause panel's resume: the board goes back to the state the pause interrupted.
    void ResumeState(GameState state) { currentGameState = state; }
    void ClickShoot();
    void ResetShootWaitTime() { shootWaitTime = 0.0f; }
    void ClickHelp();
    void ClickSet() {}
    void ClickWinHelp();
    void clickWin();
    // The stored win-help count on its button: empty, badge and all, at 0.
    void ShowHelpNum(int count);
    void ClickJian();
    void ResetJian() { isClickJian = true; }
    void CreateYinfu(cl::Vec3 worldPosition, int kind);
    void MoveRect(int type);
    void ResetRect();
    void startZhen();
    void UpdateZhen(float dt);
    void UpdateHartSound(float dt);
    cl::Vec3 GetPositionOfIndex(int index) const;
    cl::Vec3 GetPositionOfSign(int index) const;
    cl::Vec3 GetSignPos(int i) const;
    bool GetWinCurRight(int index) const;
    void ResetAllBallPositionBase();
    void RefureshCicle();
    void aaa() { ResetJHFirst(0); }
    void InitMapData(int level);
    void InitMapData2(int level);
    void InitMapDataWinIndex(int level);
    void InitWinArrary();
    // A board of the caller's own in place of the catalogue grid of the level (the level tool and
    // tests), for the runs built from now on (none: the catalogue's again); the level index still
    // decides everything else. Its first unit is the lowest unit of the launch column. Without a
    // win-index grid every unit's win state is 1.
    void UseCustomBoard(const std::optional<LevelGrid>& grid,
                        const std::optional<LevelGrid>& winIndex = std::nullopt);
    // The next run built (one run only) plays `grid` in normal mode in place of the level's, with
    // its win-index grid, and belongs to `owner`: the owner titles it and takes its end, and no
    // results panel opens. The level index (GameController::currentLevel) still decides the
    // scenery. The win help is not offered on such a run.
    void PlayOwnRun(const LevelGrid& grid, const LevelGrid& winIndex, RunOwner& owner);
    // The run being played belongs to an owner.
    bool OwnRun() const { return runOwner_ != nullptr; }

    // ================================================================ chain (activation and firing)
    void RefushJH(int line, int row, bool jh, int value0, int value1);
    void RefushBallState(int line, int row, int value0, int value1);
    bool RefushNoStone(int line, int row, int rotate);
    void ResetJH();
    void ResetJHFirst(int type);
    void ResetJhState();
    void UpdateJHMov(float dt);

    // What the units tell the board. The launch shot met its first unit at (line, row).
    void SetStartCell(int line, int row);
    // The core was set up at this board position.
    void SetCoreIndex(int childIndex) { endIndex = childIndex; }
    // The core has fired: the run is won once the chain goes quiet.
    void CoreHit() { isHitHeXinSign = true; }
    // A unit's activation changed: the cue waits 0.1 s after the last change.
    void HoldActivationCue() { jhTime = 0.0f; }
    // A unit lit up for the cue: 1 for a unit, 1000 for the secondary target, 100000 for the core.
    void AddActivationCue(float weight) { jhNum += weight; }
    // A unit was struck by lightning (+1) or repaired (−1).
    void CountStruck(int change) { numLeiji += change; }
    // A tap on a unit: the idle hint's clock starts again.
    void ResetGuidTime() { timeGuid = 0.0f; }

    // Unit at a cell (nullptr when the cell is off the board or holds none).
    UnitCicle* UnitAt(int line, int row) const;
    // Unit at a child position of the unit panel (nullptr when there is none).
    UnitCicle* UnitAtChild(int index) const;
    UnitCicle* FirstUnit() const;
    int UnitCount() const;

    // ================================================================ undo (GameUndo.cpp)
    // A tap turned the unit at a board position from this state and angle.
    void RecordTurn(int childIndex, int stateBefore, int angleBefore);
    // The undo button, Z, Backspace and a controller's Y: the last turn still standing since the
    // board opened (a launch ends the run) is turned back, and the board lights again. Normal mode
    // only, while the board waits for taps, and not while a guide or the win help leads the taps.
    void ClickUndo();
    bool CanUndo() const;
    // Turns that can still be taken back.
    int UndoSteps() const { return static_cast<int>(undoTurns_.size()); }
    // Undos made in this run.
    int UndoCount() const { return undoCount_; }

    // ================================================================ hard mode (GameBuff.cpp)
    // Hard-mode set-up of InitGame: the hazards of the page, their icons, the step display.
    void InitBuff();
    // The banner and the item bar once the level is on screen.
    void ShowBuffText();
    // The hazard dispatcher: an expired countdown, the banner, and (the step limit) every
    // hard-mode turn.
    void CreateBuff(Hazard id);
    void InitBushu();
    void BuffbushuXunhuan();
    // The heartbeat of a low step budget starts, its first beat `firstBeat` seconds from now.
    void StartHeartbeat(float firstBeat);
    void ShowItemInfoIcon(const std::string& _info);
    void HideItemInfoIcon();
    // Applies an item that was paid for (or granted by an advert).
    void UseItem(Item _id);
    // An item pressed with none stored waits for its advert's reward.
    void RememberAdvertItem(Item item) { currentUseItemID = item; }
    // The advert reward of tag "5": the item remembered in currentUseItemID is used on the hard
    // run that asked, or kept in the stored counts once that run is over.
    void UseItemAD();

    // --- fog and lightning (GameLeiji.cpp) ---
    void RefureshIndexLeiji();
    bool CanLeiji() const;
    // A strike comes down on the unit at a board position (it is struck 0.6 s later).
    void StrikeAt(int childIndex);
    void UnitLeiji();
    void UseBileizhen();
    void ShowLeijiPar();
    void HideFeng();
    // Any unit struck by lightning.
    bool GetNumShandiann() const;
    // The first unit struck: nothing is activated (hard mode).
    bool LeijiChangeJH();
    bool BileizhenStands() const;

    // --- stones, hammer and magic wand (GameStone.cpp) ---
    void RefureshIndexStone();
    void RefureshIndexStone2();
    bool CanStone() const;
    void StoneChu();
    // A stone rises in the free cell at a board position.
    void PlaceStone(int childIndex);
    void CreateStoneChu(cl::Vec3 _pos);
    void CreateStoneBoom(cl::Vec3 _pos);
    // Blocked-shot effect at a stone.
    void CreateStoneBJ(int _state, cl::Vec3 _pos);
    // A shown stone in the launch column below the first unit: nothing is activated (hard mode).
    bool StoneChangeJH();
    // The core's burst clears the stones.
    void DestroyStone();
    void ShowBuffCicleStone();
    void HideBuffCicleStone();
    void ShowBuffCicleLeiji();
    void HideBuffCicleLeiji();
    // Circles under a dragged tool (world position) turn selected; the others back to shown.
    void RefreshCicleStateStone(cl::Vec3 _pos);
    void RefreshCicleState(cl::Vec3 _pos);
    // The target under a dropped tool (world position): sets indexCurrentChuizi /
    // indexCurrentMofabang (−1 for none) and returns the target's world position.
    cl::Vec3 GetChuiziUseIndex(cl::Vec3 _pos);
    cl::Vec3 GetMofabangUseIndex(cl::Vec3 _pos);
    void ChuiziUse();
    void MofabangUse();
    bool ChuiziOut() const;
    bool MofabangOut() const;
    // Shown stone at a board index (nullptr otherwise).
    UnitCicle* ShownStone(int index) const;

    // ================================================================ teleports (GameTeleport.cpp)
    void CreateChuan(int createID, cl::Vec3 worldPosition);
    void PlayChuanJin(int createID);
    void RotateChuanFuZhu(int teleportIndex, int angle);
    void InItChuanFuZhu();
    void ShowChuanFuZhu(int index, int imgID);

    // ================================================================ combo and perfect display (GameCombo.cpp)
    void SetLianji(int kind, cl::Vec3 localPosition);
    void updateLianji(float dt);
    void SetWanMeiMov(bool show);
    void UpdateWMMov(float dt);
    // Places the perfect display's banner and word by the core, inside the board, on as little of
    // the other units as the board allows: above the core, else on it, below or to a side.
    void PlaceRibbon();
    void StoneXianZhi();
    void StoneHaiPa();

    // ================================================================ win help (GameWinHelp.cpp)
    void GuidShow();
    // The reward of the advert asked for by the win-help button (tag "4"): the hint starts while
    // the run that asked still waits for a tap; an answer that comes later keeps the item.
    void RewardWinHelp();
    // Per frame in GameWait, normal mode, levels other than 3: hint timeout and attention blink.
    void UpdateWinHelp(float dt);
    // The hint's unit reached its solution state: the hint and its clocks end.
    void HintSolved();

    // ================================================================ random launcher (GameRandom.cpp)
    void SetLight(int childIndex);
    void SetMiaoZhun();
    void StadyTime();
    void LastRandom();
    // A launcher went dark: the aim stops and its sight goes.
    void StopAim();
    void ShootRandom(cl::Vec3 localPosition);
    void ShootRandom2();
    void RandomStartLight(int randomIndex) { (void)randomIndex; }
    void CreateShootSignJH(int kind, cl::Vec3 localPosition, float rotate, int line);
    void CreateShootSign(int kind, cl::Vec3 localPosition, float rotate, int line);
    // Units the aim may pick: 1 ≤ createID ≤ 999, not a launcher, waiting and not lit.
    std::vector<int> RandomCandidates() const;

    // ================================================================ guides (GameGuid.cpp)
    // The first levels' tutorial, the hazard guides, the win-help guide.
    // The run is the first play of normal level 1 or 2, which walks through the tutorial: taps,
    // the launch and the guide follow its steps.
    static bool FirstPlayTutorial();
    // Shows step `step` of the first levels' tutorial (the step is kept in LocalData).
    void SetGuidCurrentStep(int step);
    // Hides the hand, the mask and the text; the level-2 tutorial ends.
    void HideGuid();
    // Opens a hazard guide (the wand, the rod, the hammer, the step potion, the fan) unless a guide
    // is up.
    void SetGuidHard(Guide _id);
    // Hides the hand, the text, the mask, the tap marker and the drag demonstration.
    void HideGuidHard();
    // A hazard guide explains its item (its mask is up): the hazard countdowns wait meanwhile.
    bool HazardGuideUp() const;
    // The hazard countdowns wait: a hazard guide is up, or hard level 1's lesson is between its
    // wand and its rod (the next strike would undo the repair the lesson asked for).
    bool HazardCountdownsWait() const;
    // The delayed openers: each opens its guide only if what it teaches is still to be done.
    void Guid1Delay();
    void Guid2Delay();
    void GuidShowDelay1();
    void ShowGuidMiwu();
    // The drag demonstrations from the wand's and the hammer's button, again every 3 s while their
    // guide is up.
    void ResetMofaGuidHand();
    void ResetStoneGuidHand();
    // Level 3's pointing guide at the win-help button, and the button's blink (per frame in GameWait).
    void UpdateZhiyinGuid(float dt);
    void ResetGuidShow();
    void ShowZhiyinAniCicle();
    // The board position of the unit a guide on screen points at (a tutorial step, the win help's
    // hint, the wand's or the hammer's demonstration), −1 while none does.
    int GuidedUnit() const;

    // Tips text of a refused hard-mode turn.
    static constexpr const char* kTipNoSteps = "步数不足，请使用道具增加步数";

    // The win-help button comes with its guide's level, and stays on every level after it.
    static bool WinHelpOffered(int level);

    // The screen manager shows the board: its buttons and results act only then.
    bool OnBoardStep() const;
    // The board is shown with a run being played (waiting for taps or its chain running).
    bool RunInPlay() const;
    // An advert's item reward that came when its run could no longer use it goes into the stored
    // counts (and is saved), so the player loses nothing.
    static void KeepItem(Item item);

    // ================================================================ the run state, read back
    GameState CurrentGameState() const { return currentGameState; }
    float ShootWaitTime() const { return shootWaitTime; }
    int StartLine() const { return startLine; }
    int StartRow() const { return startRow; }
    bool IsHitHeXinSign() const { return isHitHeXinSign; }
    float GameTime() const { return gameTime; }
    float NoteBarX() const { return Movex; }
    int MapImdex() const { return mapImdex; }
    const LevelGrid& MapDataArray() const { return mapDataArray; }
    const LevelGrid& MapDataArrayWinIndex() const { return mapDataArrayWinIndex; }
    int FirstJHLine() const { return firstJH_Line; }
    float JhTime() const { return jhTime; }
    float JhNum() const { return jhNum; }
    int EndIndex() const { return endIndex; }
    int RandomIndex() const { return randomIndex; }
    bool IsRondom() const { return isRondom; }
    const std::vector<int>& WinArrary() const { return winArrary; }
    float TimeGuid() const { return timeGuid; }
    bool IsShowGuid() const { return isShowGuid; }
    int NumBushu() const { return numBushu; }
    int NumBushuClick() const { return numBushuClick; }
    Heartbeat HartState() const { return hartState; }
    int LianjiNum() const { return lianjiNum; }
    const HazardList& BuffList() const { return buffList; }
    Item CurrentUseItemID() const { return currentUseItemID; }
    int CurIndexLeiji() const { return curIndexLeiji; }
    int NumLeiji() const { return numLeiji; }
    int CurIndexStone() const { return curIndexStone; }
    int IndexCurrentChuizi() const { return indexCurrentChuizi; }
    int IndexCurrentMofabang() const { return indexCurrentMofabang; }
    int CreateID() const { return createID; }
    float AlphaWM() const { return alphaWM; }
    FadeState StateWM() const { return stateWM; }

    // ================================================================ for tests
    // State a run reaches only by chance or by a long way round.
    void SetStepsLeftForTests(int steps) { numBushuClick = steps; }
    void SetRandomIndexForTests(int childIndex) { randomIndex = childIndex; }
    void SetWinArraryForTests(std::vector<int> order) { winArrary = std::move(order); }

private:
    // The steps of InitGame: the buttons and the idle hints, the level's music and scenery, the
    // units (one per non-empty cell), the hard-mode step budget, the launch and the note bar, the
    // combo, aid tip, shake and label, and the hard-mode pieces.
    void ResetButtonsAndHints(int level, bool hard);
    void ShowLevelScenery(int level);
    void BuildBoard(int level, bool hard);
    void CreateUnit(int line, int row, bool hard);
    void SetStepBudget(int level, bool hard);
    void ResetLaunchAndNoteBar();
    void ResetRunLooks(int level);
    void ShowHardModePieces(bool hard);
    // The undo button: shown in normal mode, bright while a turn can be taken back.
    void RefreshUndoButton();
    bool UndoKeyPressed() const;
    // The perfect display is up (not fading out).
    bool WanMeiShown() const;
    // CreateBuff by hazard: lightning and fog (GameLeiji.cpp), stones (GameStone.cpp), a turn
    // under the step limit.
    void BuffLeiji();
    // Hard level 1's lightning has done its teaching: a rod stands, or the lesson is finished.
    bool LeijiOverOnLevelOne() const;
    void BuffStone();
    void BuffBushu();
    void BuffMiwu();
    // Hides the hazard effects and drops the hazard steps still pending on the board, so that
    // nothing of one run acts in the next.
    void HideBuffEffects();
    void RemoveChildren(cl::Node* parent);

    // ================================================================ run state
    GameState currentGameState = GameState::GameWait;
    float shootWaitTime = 0.0f;
    int startLine = 0;
    int startRow = 0;
    bool isHitHeXinSign = false;
    int signIndex = 0;
    float gameTime = 0.0f;
    float moveNum = 0.0f;
    float timeFuzhu = 0.0f;
    AidTip fuzhuTipState = AidTip::Closed;
    float zhenTime = 0.0f;
    ShakeState zhenState = ShakeState::Idle;
    float Movex = -500.0f;
    int mapImdex = 0;
    LevelGrid mapDataArrayIndex{};
    LevelGrid mapDataArray{};
    LevelGrid mapDataArrayWinIndex{};
    int firstJH_Line = 0;
    float jhTime = 0.0f;
    float jhNum = 0.0f;
    bool isJHTime = false;
    int endIndex = 0;
    bool isInitDataFinish = false;
    int randomIndex = 0;
    bool isRondom = false;
    std::vector<int> winArrary;
    float timeGuid = 0.0f;
    bool isGuidShow = false;
    bool isGuidUse = false;
    float timeItemGuidShow = -10.0f;
    bool isShowGuid = false;
    bool isClickJian = true;
    cl::Vec3 vecItemBasePos{};
    bool isGetBasePos = false;
    int numBushu = 0;
    int numBushuClick = 0;
    Heartbeat hartState = Heartbeat::Off;
    float hartTime = 0.0f;
    int lianjiNum = 0;
    // Shake amplitudes (the board clip "Game" plays the shake).
    static constexpr std::array<float, 17> zhenFu{0.8f, -0.8f, 0.6f, -0.6f, 0.4f, -0.4f, 0.2f, -0.2f, 0.1f,
                                                  -0.1f, 0.05f, -0.05f, 0.02f, -0.02f, 0.0f, 0.0f, 0.0f};
    std::optional<LevelGrid> customGrid;
    std::optional<LevelGrid> customWinIndex;
    HazardList buffList{};                     // hazards of this run, by hazard id
    Item currentUseItemID = Item::Fan;         // item waiting for an advert's reward
    int curIndexLeiji = -1;
    int numLeiji = 0;
    int curIndexStone = -1;
    int indexCurrentChuizi = -1;
    int indexCurrentMofabang = -1;
    int createID = 0;                          // createID of the last linked unit that fired
    float alphaWM = 0.0f;
    FadeState stateWM = FadeState::Steady;
    std::optional<Item> dragGuide_;            // the tool whose drag demonstration is up
    bool rodGuideWaits_ = false;               // hard level 1: the wand taken out, the rod guide to come
    cl::Node* graveyard_ = nullptr;
    // A turn of a tap, for the undo.
    struct Turn {
        int child;
        int state;
        int angle;
    };
    std::vector<Turn> undoTurns_;
    int undoCount_ = 0;
    // The owner's board of the next run, and the owner of the run being played.
    struct OwnBoard {
        LevelGrid grid;
        LevelGrid winIndex;
        RunOwner* owner;
    };
    std::optional<OwnBoard> pendingOwnRun_;
    RunOwner* runOwner_ = nullptr;
};
