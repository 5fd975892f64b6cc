#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "kit/ScreenFlow.h"

namespace cl {
class Node;
}
class Game;
class LosePanel;
class MapScreen;
class PanelCloud;
class TipsPanel;
class UISelect;
class WinPanel;

// The screen manager of the game scene: it loads progress when created, shows one of the sixteen
// logo pictures for 3.5 s over the level map, switches the screens by step (showing a screen
// initialises it), and owns the cloud transition, the click blocker and the energy tick.
//
// Every show and hide is a request, carried out with the frame's others at the end of its logic
// (ApplyScreenChanges, after the delayed calls): a screen shown by a tap, an update or a delayed
// call starts its tweens and clips in that same frame. The current step is the step of the
// topmost screen that shows once the frame's requests are carried out (the screens' places are
// their layers, Layers.h); the home, the book and the gallery count as the map's.
class UIManager : public cl::Behaviour, public ScreenFlow {
public:
    static constexpr int LogoCount = 16;
    static constexpr float PlayLogoDelay = 0.5f;
    static constexpr float HideLogoDelay = 3.5f;
    // Energy regenerates by EnergyGain every EnergyPeriod seconds up to EnergyCap; the offline
    // time is saved every OfflineSavePeriod seconds meanwhile.
    static constexpr int EnergyCap = 200;
    static constexpr int EnergyGain = 2;
    static constexpr float EnergyPeriod = 60.0f;
    static constexpr float OfflineSavePeriod = 120.0f;
    static constexpr float ClickNotTime = 1.0f;

    static UIManager* instance;
    static UIManager* GetInstance() { return instance; }

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    // Roots of the screens.
    cl::Node* startMenu = nullptr;
    cl::Node* exitPanel = nullptr;
    cl::Node* selectLevel = nullptr;
    cl::Node* game = nullptr;
    cl::Node* tipsPanel = nullptr;
    cl::Node* pausePanel = nullptr;
    cl::Node* winPanel = nullptr;
    cl::Node* losePanel = nullptr;
    cl::Node* shopPanel = nullptr;
    cl::Node* viewHome = nullptr;
    cl::Node* viewBook = nullptr;
    cl::Node* viewPin = nullptr;
    // The behaviours of the screens the manager initialises.
    MapScreen* map = nullptr;
    Game* board = nullptr;
    TipsPanel* tips = nullptr;
    WinPanel* win = nullptr;
    LosePanel* lose = nullptr;
    UISelect* hand = nullptr;         // the key navigation, re-placed after every screen switch

    cl::Node* panelCloud = nullptr;   // carries the cloud transition
    PanelCloud* cloud = nullptr;
    cl::Node* Logo = nullptr;          // the start-up logo
    cl::Node* materialLogo = nullptr;  // shows the logo picture
    cl::Node* objTips = nullptr;       // shown with the logo, hidden with it
    cl::Node* objClickNotRect = nullptr;
    // The energy and its countdown on the map [0] and on the home view [1].
    std::array<cl::Node*, 2> textATP{};
    std::array<cl::Node*, 2> textATPTime{};

    // --- state ---
    float atpCurTime = EnergyPeriod;   // the first gain comes a full period after the start
    float saveTime = 0.0f;
    float timeClickNot = 0.0f;
    // The logo picture drawn at start-up (1 … 16), 0 before Start.
    int logoIndex = 0;
    // Runs count for progress: the results panels open and energy regenerates. The level tool
    // turns it off (DecideRunsWithoutPanels), so a run it plays leaves the progress record as it
    // found it.
    bool playsForProgress = true;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void PlayLogo();
    void HideLogo();
    // Raises the click blocker for timeClickNot (1 s); ResetClick lowers it.
    void SetClickNotShow() override;
    void ResetClick();

    // --- ScreenFlow ---
    // The step of the topmost screen that shows once this frame's requests are carried out; while
    // no screen shows (the map gone under the cloud before the board comes), the step of the
    // last screen other than a tip that did.
    UIStep CurrentStep() const override;
    // Asks for the screen of a step to be shown or hidden. Showing initialises it (the map, the
    // tip with its message _ext1, the board, the results panels); hiding the board starts the
    // menu music. A step outside the table switches nothing.
    void ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1 = "") override;
    void ShowOrHideView(cl::Node& view, bool show, std::function<void()> init = {}) override;
    bool Shows(const cl::Node& screen) const override;
    // Activates the cloud and runs its transition.
    void ShowCloud(float holdTime) override;

    // Carries out the screen requests in the order they came (and what the screens shown ask for
    // as they initialise), re-places the key focus, and tells the listener when the step has
    // changed. Runs at the end of every frame's logic; the level tool runs it as it opens a board,
    // which it does at once.
    void ApplyScreenChanges();
    // Told each time the current step changes after the manager's first frame (the game saves).
    void SetScreenChangeListener(std::function<void()> onChange) { onScreenChange_ = std::move(onChange); }
    // The level tool decides its runs itself: the steps Win and Lose show these empty screens in
    // place of their panels, and energy does not regenerate.
    void DecideRunsWithoutPanels(cl::Node& won, cl::Node& lost);

    // The energy countdown text for the seconds left: "00:" and the whole seconds, "00:0" below 10.
    static std::string CountdownText(float secondsLeft);

private:
    // A screen root with its step, in the table of screens.
    struct Screen {
        UIStep step;
        cl::Node* root;
    };
    struct Request {
        cl::Node* root;
        bool show;
        UIStep step;
        bool view;   // a view of the map's: no step of its own, no work but init
        std::string text;
        std::function<void()> init;
    };
    static int Layer(const Screen& screen);
    // Every screen root, lowest layer first; of two on one layer the later one lies over.
    const std::vector<Screen>& Screens() const;
    // The root a step shows: its panel, or the level tool's empty screen of a decided run.
    cl::Node* RootToShow(UIStep step) const;
    bool IsStandIn(const cl::Node* root) const { return root && (root == standIns_[0] || root == standIns_[1]); }
    bool WillShow(const cl::Node& root) const;
    // The topmost screen that shows once the requests are carried out, or null.
    const Screen* TopScreen(bool countTip) const;
    // The switch itself: the root shown or hidden and the screen's own work.
    void SwitchUI(const Request& request);
    void UpdateEnergy(float dt);
    void SetEnergyTexts(bool gain);

    // The step at the end of the last frame's screen changes.
    UIStep currentUIStep = UIStep::SelectLevel;
    UIStep lastScreenStep_ = UIStep::SelectLevel;
    std::vector<Request> pending_;
    mutable std::vector<Screen> screens_;
    bool screensKept_ = false;
    std::array<cl::Node*, 2> standIns_{};   // won, lost
    std::function<void()> onScreenChange_;
    bool firstFrameDone_ = false;
};
