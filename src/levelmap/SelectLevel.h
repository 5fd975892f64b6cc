#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "levelmap/MapPages.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Pointer.h"
#include "platform/Tween.h"
#include "results/MapScreen.h"

namespace cl {
class ClipPlayer;
class Node;
}
class ButtonLevel;
class SelectDrag;
class SettingPanel;
class StarLevel;
class StartGamePanel;
class UIManager;
class ViewBook;
class ViewHome;
class ViewPin;
class WinLastPanel;

// The level map, screen of the step SelectLevel and hub of the game: one page of ten levels at a
// time as a path of level buttons over a painted background ending in the page-end marker, the
// chapter strip that jumps between the fifteen pages, the counters (stars, energy and its
// countdown, the wisdom total with its meter), the normal/hard switch and the ways to the home,
// the book, the gallery, the settings and the energy advert. After a win it plays the unlock
// sequence: footprints walk to the next level, which lights and opens its start panel once a
// flying star has landed, or at the end of a page the marker and the next chapter open on the
// lowered strip, where the player goes on with it (SelectLevelSequence.cpp). The strip and its
// handle are dragged sideways (SelectLevelStrip.cpp).
class SelectLevel : public cl::Behaviour, public MapScreen {
public:
    static constexpr int PageCount = MapPages::PageCount;
    static constexpr float NewPlayerDelay = 4.0f;   // a new player's first level starts by itself
    static constexpr int NewPlayerCost = 20;
    static constexpr float FirstPlayHold = 1.5f;
    static constexpr float FirstPlaySwap = 0.8f;
    static constexpr float BlackTime = 2.0f;
    static constexpr float StripDrop = 2.8f;        // world units between the strip's two places
    static constexpr float StripMoveTime = 0.1f;
    // A picture unlocked by the last run is revealed this long after the map is free to show it.
    static constexpr float GalleryRevealDelay = 0.5f;
    // Wisdom milestones of the meter, and its height in its own units (full at the last one).
    static constexpr std::array<int, 10> zhSmallZhui{0, 400, 900, 2500, 5000, 10000, 15000, 20000, 25000, 30000};
    static constexpr float MeterHeight = 568.0f;
    static constexpr float MeterMarkerX = 528.0f;
    static constexpr float MeterMarkerDrop = 54.0f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* ui = nullptr;
    // The views the map opens: the home and the book in its place, the gallery over it.
    ViewHome* viewHome = nullptr;
    ViewBook* viewBook = nullptr;
    ViewPin* viewPin = nullptr;
    // Panels.
    StartGamePanel* panelStartGame = nullptr;
    SettingPanel* panelSet = nullptr;
    WinLastPanel* winLast = nullptr;
    // Top bar and the buttons around the page.
    cl::Node* btnSet = nullptr;
    cl::Node* btnBook = nullptr;
    cl::Node* btnPin = nullptr;
    cl::Node* btnHome = nullptr;
    cl::Node* buttonAD = nullptr;
    cl::Node* buttonModel = nullptr;
    cl::Node* buttonPage = nullptr;   // raises and lowers the chapter strip
    cl::Node* textStarNum = nullptr;
    cl::Node* textATP = nullptr;
    cl::Node* textATPTime = nullptr;
    cl::Node* textZhihui = nullptr;
    // Page art.
    cl::Node* imgBack = nullptr;
    cl::Node* imgBackUp = nullptr;
    std::array<std::string, 8> spriteImgBack{};
    std::array<std::string, 8> spriteImgBackUp{};
    std::array<cl::Node*, 8> effectBack{};
    cl::Node* effChuan = nullptr;
    std::array<cl::Node*, 8> aniMap{};   // ambient animations of the eight backgrounds
    // Page contents.
    cl::Node* panelBtn = nullptr;
    // The level button template: builds one button as the last child of the parent.
    std::function<ButtonLevel&(cl::Node& parent)> btnSelect;
    cl::Node* text0 = nullptr;   // "/" and the page's star requirement
    cl::Node* text1 = nullptr;   // the stars owned
    cl::Node* imgStar = nullptr;
    cl::Node* btnBigLevel = nullptr;   // the closed page-end marker
    std::array<std::string, PageCount> sprBtnBig{};
    cl::Node* objPanelBtnBig = nullptr;   // the opened page-end marker
    std::array<cl::Node*, PageCount> aniBtnBig{};
    cl::Node* buttonStone = nullptr;
    cl::Node* big120 = nullptr;   // page 9's decorations: closed, opened (rest scale 120)
    cl::Node* big121 = nullptr;
    cl::Node* buttonStone1 = nullptr;
    cl::Node* buttonStone2 = nullptr;
    std::array<cl::ClipPlayer*, PageCount> aniClear{};   // the all-perfect mark of each page
    std::array<cl::Node*, PageCount> panelStep{};        // the footprints of each page, in path order
    std::array<std::string, 2> stepSprite{};             // dim, lit
    cl::Node* panelStar = nullptr;
    // The flying star template: builds one star as the last child of the parent.
    std::function<StarLevel&(cl::Node& parent)> starTemplate;
    cl::Node* imgStarUp = nullptr;     // where a flying star lands
    cl::Node* imgStarLeft = nullptr;   // the star icon that pulses when it does
    // Chapter strip.
    cl::Node* bigBtnPanel = nullptr;
    std::array<cl::Node*, PageCount> btnBig{};
    // Per chapter: closed, open in normal mode, open in hard mode.
    std::array<std::array<std::string, 3>, PageCount> sprBig{};
    std::array<cl::Node*, PageCount> imgChoose{};
    std::array<cl::Node*, PageCount> imgLockBig{};   // the padlock a closed chapter's card shows
    SelectDrag* btnDrag = nullptr;
    cl::Node* imgR0 = nullptr;   // shown while the strip is lowered
    cl::Node* imgR1 = nullptr;   // shown while it is raised
    cl::Node* testLeft = nullptr;   // anchored at the screen's left edge
    // Mode.
    cl::Node* objModel0 = nullptr;
    cl::Node* objModel1 = nullptr;
    cl::Node* objBuff = nullptr;
    cl::Node* objModelQiehuan = nullptr;
    cl::Node* objModelPar = nullptr;
    // Guides.
    cl::Node* objGuid = nullptr;
    cl::Node* textGuid = nullptr;
    cl::ClipPlayer* textGuidClips = nullptr;
    cl::Node* objGuidPar2 = nullptr;
    cl::Node* objGuidParModel = nullptr;
    cl::Node* imgBlack = nullptr;
    // Wisdom meter: imageRectYellow and objZhuiCurrent hold the fill's top and the marker; the
    // views draw them with the milestones spread evenly up the bar.
    cl::Node* objRectZH = nullptr;
    cl::Node* imageRectYellow = nullptr;
    cl::Node* fillView = nullptr;
    std::array<cl::Node*, 10> textZhSmall{};
    cl::Node* objZhuiCurrent = nullptr;
    cl::Node* markerView = nullptr;
    cl::Node* textCurrentZhihui = nullptr;
    cl::Node* panelZhihui = nullptr;   // the meter's panel, opened from the wisdom total
    // Panels of other screens that open over the map (the daily board's): the map is not free
    // while one is open.
    std::vector<const cl::Node*> otherPanels;
    // Page-end particles.
    cl::Node* mask0 = nullptr;
    cl::Node* mask1 = nullptr;
    cl::Node* mask2 = nullptr;

    // The unlock sequence after a win, state by state (playState): it waits, the footprints walk,
    // the new level lights, then inside a page its start panel opens (after a flying star has
    // landed) and the sequence ends; at a page's end the marker sparkles and opens, the strip
    // drops and the next chapter opens on it, in sight for the player to go on; on the last page the
    // closing panel follows the marker.
    enum class PlayState {
        Wait = 0,           // the walk is still to start
        Walk = 1,           // footprints light one by one
        Arrive = 2,         // the walk has arrived: the new level lights
        OpenNext = 3,       // its start panel opens (or the home guide); at a page end, sparkles
        MarkerOpens = 4,    // a page end: the marker opens
        ClosingPanel = 5,   // the next chapter opens on the strip; after the last page, the closing panel
        PageDone = 6,       // a page end is over: on to the next chapter's page
    };
    // The map's guides (ShowGuid).
    enum class MapGuid {
        Home = 0,         // the home opened after level 2
        ModeButton = 1,   // the mode button revealed at the first chapter's end
        HardMode = 2,     // the first switch to hard mode
    };

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;

    // --- MapScreen ---
    // Initialises the map for display (the screen manager calls it each time it shows the step).
    void InitData(int _type) override;
    // A panel of the map's opened or closed: the page takes taps again and no unlock sequence
    // holds the strip.
    void TakeTapsAgain() override;

    // Switches to a page: refreshes when needed, moves the strip, shows the mode button or not.
    // _type 1 refreshes the same page.
    void InitCicleImage(int _currentPage, int _type);
    // Redraws the page shown.
    void Refrush(int _type);
    // Places the strip from a handle position (the handle's world x × 100).
    void Refrush(float _x, int _type = 0);
    void InitBigBtnSprite();
    void InitRectZH();

    // --- buttons ---
    void ClickBig(int _index);
    void ShowPage();
    void ClickModel();
    void ShowHome();
    void ClickBook();
    void ClickPin();
    void ShowSet();
    void ClickAD();
    void StoneClick();
    void StoneClick1();
    void StoneClick2();
    // A level chosen by index (for a control bound to it).
    void ClickLevelButton(int _levelID);
    // Opens or closes the wisdom meter's panel.
    void ClickZhihui();
    // --- delayed stages ---
    void ShowGuid(MapGuid _id);
    void HideGuid();
    void ShowModelButton();
    void Resetguid2Pos();
    void HideBlack();
    void StartGameLevel1();
    void FirstPlayGame();
    void ShotStarNotEnough();
    void ResetModelBtnScale();
    void ShowHelp();
    void Reset00();
    void Reset11();
    void Reset22();
    void StartScale();
    void OnWaypointChange2();

    int GetWMstate(int _level) const;
    void PlayClear(int page);

    // --- a flying star (StarLevel) ---
    // It waits at its button: the page's pieces take no taps meanwhile.
    void StarWaits() { isCanClick = false; }
    // It flies to the counter: the marker takes taps again (the buttons wait for its landing).
    void StarFlies() { isCanClick = true; }
    // It landed: +1 star, saved; it may open the next page.
    void StarArrived();

    // --- strip drag (SelectLevelStrip.cpp) ---
    void OnClickDown() { isExit = false; }
    void OnClickEnter() { isExit = false; }
    void OnClickUp() { isExit = true; }
    void OnClickExit() { isExit = true; }
    void OnBeginDrag(const cl::PointerEvent& ev);
    void OnDrag(const cl::PointerEvent& ev);
    void OnEndDrag(const cl::PointerEvent& ev);
    // Left and right ends of the strip's drag, world x.
    float DragMin() const;
    float DragMax() const;
    // Slides the lowered strip so that a card of it lies in the middle (as far as the strip
    // goes), its handle with it: the key focus on a card brings it into sight.
    void BringCardIntoView(const cl::Node& card);

    // --- what the map shows and does, read by the views and the key navigation ---
    int CurrentPage() const { return currentPage; }
    // The frontier of the mode shown (1-based: the highest open level).
    int CurMaxLevel() const { return curMaxLevel; }
    bool CanClick() const { return isCanClick; }
    // The button the guide shown points at (the home button, the first level in hard mode), or null.
    cl::Node* GuidedButton() const;
    PlayState SequenceState() const { return playState; }
    // Footprints of the page lit before the walk, and the walk's own.
    int LitBeforeWalk() const { return upStwp; }
    int StepsToWalk() const { return needStwp; }
    // The extra margin of the strip's ends on a narrow screen.
    float StripMargin() const { return testNum; }
    // The last drag went left (or stood still): its release flings the strip on to the left.
    bool DragWentLeft() const { return isLeft; }
    // The level buttons of the page shown, by position on the path (null before a refresh).
    ButtonLevel* PageButton(int index) const;
    // The cloud transition covers the screen.
    bool CloudShown() const;
    bool UnlockPending() const;   // a page-end unlock waits for its sequence
    // The walk to the newly opened level of this page is still to come.
    bool WalkPending() const;
    // Nothing on the map is playing or open: no unlock sequence, no cloud, no tip, no panel or
    // view of the map's, no guide. What the map opens by itself waits for this.
    bool IsFree() const;
    // The map's buttons may open what they lead to: as IsFree, but a guide of the map's may show
    // (the book and the levels open over it too).
    bool TakesButtonTaps() const;
    // A panel or view of the map's is open and takes the taps.
    bool PanelOpen() const;
    // The unlock sequence plays: the walk and what it opens, a page's end, or a flying star on its
    // way. The map's buttons refuse taps meanwhile (no queueing), and what waits for a free map
    // waits for its end.
    bool SequencePlays() const;
    bool GalleryWaits() const { return galleryWaits_; }
    bool StartPanelWaits() const { return startPanelWaits_; }

private:
    // --- run state ---
    int currentPage = 0;
    int curMaxLevel = 1;
    bool isCanClick = true;
    bool isPlayMov = false;
    bool isExit = true;
    // Unlock sequence and footprints.
    PlayState playState = PlayState::Wait;
    float timePlay = 0.0f;
    std::array<float, 7> stepTime{0.2f, 0.2f, 0.2f, 0.1f, 1.5f, 1.5f, 1.2f};
    int needStwp = 0;
    int upStwp = 0;
    int currStwp = 0;
    std::array<bool, 6> isS{};   // the six walk windows used (isS1 … isS6)
    cl::Node* curPageStep = nullptr;
    std::array<int, 10> stepNum{};
    int _length = 0;
    MapPages::Layout btnPosition{};
    float testNum = 0.0f;
    float btnBigPanelY = 0.0f;
    int curZhihuiNum = 0;
    int curZhihuiMax = 0;
    cl::Vec3 guid2Pos{};
    // Strip drag.
    float strrtPos = 0.0f;
    float startDX = 0.0f;
    bool isLeft = false;
    float endX = 0.0f;

    static void SetText(cl::Node& node, const std::string& text);
    static void SetSprite(cl::Node& node, const std::string& texture);
    // A chapter card's look (0 closed, 1 open in normal mode, 2 open in hard mode), its padlock
    // shown while closed.
    void SetBigLook(int chapter, int look);
    void ModeFromProgress();
    void ShowModelObjects();
    void LowerStripAtOnce();
    void RefureshPosition();
    void BackgroundOf(int page);
    void StarRequirement();
    void BuildButtons(int page);
    void PageEndMarker(int page);
    void AfterRefresh(int page);
    // All ten levels of the page cleared perfectly in the current mode.
    bool PageAllPerfect(int page) const;
    // --- progression (SelectLevelSequence.cpp) ---
    void SetpInitView();
    void InitStepData();
    int GetSetp() const;
    void UpdateStep(bool catchUp = false);
    void StepSequence(float dt);
    // Enters a state of the sequence; each does its part once.
    void ChangeState(PlayState _state);
    void LightNewLevel();
    void EndWalkAtNextLevel();
    void SparkleAtPageEnd();
    void OpenMarker();
    void ShowClosingPanel();
    void EndPageEnd();
    bool NextChapterOpens() const;
    // Hard chapters open only on pages normal play has passed (the last once it has reached the
    // last level).
    static bool HardChapterOpen(int chapter);
    // A page's end: the next chapter opens on the strip, dropped into sight.
    void OpenNextChapter();
    void LaunchStar();
    bool StarOnItsWay() const;
    cl::Node& ShownMarker() const;
    void PressScale(cl::Node& node, float down, float rest, const char* resetName);
    // Shows a view's root over the map (or in its place) and lets the view start from fresh data.
    template <class View>
    void OpenOverlay(View& view, bool hideMap);
    void PlaceMeterViews();
    // The start panel of the current level, now or, while a gallery reveal waits, once the
    // gallery has been seen and closed.
    void OpenStartPanel();
    // Opens what waits for a free map: the gallery's reveal first, then the start panel.
    void OpenWaitingViews(float dt);

    std::vector<cl::Handle<ButtonLevel>> buttons_;
    cl::TweenHandle homePulse_;
    bool dragAccepted_ = false;
    bool galleryWaits_ = false;     // a picture was unlocked; the gallery opens to reveal it
    float galleryFreeTime_ = 0.0f;  // seconds the map has been free while it waits
    bool startPanelWaits_ = false;  // the unlock sequence's start panel waits for the gallery
    // The mode button's attention sparkle waits for its first press; it goes while the button
    // is hidden and comes back with it.
    bool modelAttention_ = false;
    MapGuid guideShown_ = MapGuid::ModeButton;   // the guide the pointer objGuid shows
};
