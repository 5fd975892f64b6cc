// The in-level guides: a hand that points, a mask that darkens the screen around a lit spot over
// what it points at, and a line of text. The first play of levels 1 and 2 walks through a short
// tutorial; hard mode explains each hazard's item the first time it is needed; level 3 points once
// at the win-help button. The tutorial's steps and the hazard guides take no taps for their first
// second.
#include "board/Game.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "board/GameController.h"
#include "board/Guides.h"
#include "board/UnitCicle.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "store/LocalData.h"
#include "kit/ScreenFlow.h"

namespace {

constexpr float kMaskScale = 20.0f;
constexpr float kDemoSeconds = 1.48f; // one drag of the demonstration
constexpr float kDemoRepeat = 3.0f;
constexpr cl::Vec3 kDemoFallback{100.0f, 100.0f, 0.0f};   // where a demonstration drags without a target

// How the hand meets what it points at: its fingertip a little off the centre, towards the lower
// right, or from above for what sits at the foot of the screen (the hand then turns a quarter).
struct Pointing {
    cl::Vec3 finger;   // canvas units from the target's centre
    float turn;        // degrees
};
constexpr Pointing kOnUnit{{26.0f, -26.0f, 0.0f}, 0.0f};
constexpr Pointing kOnTopButton{{20.0f, -20.0f, 0.0f}, 0.0f};
constexpr Pointing kOnLaunchButton{{30.0f, 30.0f, 0.0f}, 90.0f};
constexpr Pointing kOnItemButton{{18.0f, 18.0f, 0.0f}, 90.0f};

// What the tutorial's steps say and where the text stands (canvas units); what each step points
// at is the guide table's.
struct TutorialLook {
    int step;
    const char* text;
    cl::Vec3 textAt;
};
constexpr TutorialLook kTutorialLooks[] = {
    {0, "Click to rotate the elves", {0.0f, -330.0f, 0.0f}},
    {2, "Click trigger attack", {0.0f, -380.0f, 0.0f}},
    {3, "Can not attack, can only be destroyed by the ombrisa elves", {0.0f, -330.0f, 0.0f}},
    {4, "Try another method to hit the ombrisa elves", {0.0f, -330.0f, 0.0f}},
};

// The hazard guides: the item whose button is pointed at, the text and its place, whether the tap
// marker shows (the drag guides show the drag demonstration instead, from the tool's button to
// its target), and whether showing the guide is its lesson (the stored value moves on). The tap
// guides write just above the item bar, next to the hand, leaving the middle of the board (where
// the struck unit of hard level 1 stands) in sight; the drag guides write above the board's
// middle, clear of the drag.
struct HardGuide {
    Guide guide;
    Item item;
    const char* text;
    cl::Vec3 textAt;
    bool tapMarker;
    void (Game::*demo)();
    bool passOnShow;
};
constexpr cl::Vec3 kAboveItemBar{0.0f, -330.0f, 0.0f};
constexpr cl::Vec3 kAboveBoard{0.0f, 300.0f, 0.0f};
constexpr HardGuide kHardGuides[] = {
    {Guide::Wand, Item::MagicWand,
     "The ball was destroyed by lightning, click and drag the item magic wand to repair it", kAboveBoard, false,
     &Game::ResetMofaGuidHand, false},
    {Guide::Rod, Item::LightningRod, "Click, withstand lightning attack, click the lightning rod can be cancelled",
     kAboveItemBar, true, nullptr, false},
    {Guide::Hammer, Item::Hammer, "Click on the item and drag the hammer to the stone to eliminate the stone",
     kAboveBoard, false, &Game::ResetStoneGuidHand, true},
    {Guide::StepPotion, Item::StepPotion, "Click to increase operation times", kAboveItemBar, true, nullptr, true},
    {Guide::Fan, Item::Fan, "Click item fan: Blow away the fog in the map", kAboveItemBar, true, nullptr, true},
};

constexpr const char* kWinHelpGuideText = "Use items to win quickly";

void SetText(cl::Node& n, const std::string& text)
{
    if (cl::Text* t = n.GetText()) t->SetText(text);
}

void Restart(cl::ClipPlayer& clips, const std::string& clip)
{
    clips.Rewind(clip);
    clips.Play(clip);
}

// Local position in `parent` of a world position.
cl::Vec3 LocalIn(const cl::Node& parent, cl::Vec3 world)
{
    const cl::Vec2 at = parent.CanvasTransform().Inverse().Apply(cl::WorldToCanvas(world.XY()));
    return {at.x, at.y, 0.0f};
}

} // namespace

// ---------------------------------------------------------------- the pieces

namespace {

// Points the hand and the mask's lit spot at a world position and writes the text at a canvas
// position.
void ShowGuidPieces(Game& game, cl::Vec3 target, const Pointing& how, const std::string& text, cl::Vec3 textAt)
{
    game.hand->SetActive(true);
    game.hand->SetWorldPosition(target + how.finger * (1.0f / cl::CanvasUnitsPerWorldUnit));
    game.hand->SetRotationZ(how.turn);

    cl::Node& mask = game.aniZheZhao->GetNode();
    mask.SetActive(true);
    mask.SetLocalScale(kMaskScale);
    mask.SetWorldPosition(target);
    Restart(*game.aniZheZhao, "GuidZheZhao");

    game.textZhiYin->SetActive(true);
    SetText(*game.textZhiYin, text);
    game.textZhiYin->SetLocalPosition(textAt);
    Restart(*game.textZhiYinClips, "GuidTextChu");
    game.textZhiYinShade->SetActive(true);
    game.textZhiYinShade->SetLocalPosition(textAt);
}

} // namespace

void Game::HideGuid()
{
    hand->SetActive(false);
    aniZheZhao->GetNode().SetActive(false);
    textZhiYin->SetActive(false);
    textZhiYinShade->SetActive(false);
    isShowGuid = false;
}

void Game::HideGuidHard()
{
    hand->SetActive(false);
    textZhiYin->SetActive(false);
    textZhiYinShade->SetActive(false);
    aniZheZhao->GetNode().SetActive(false);
    handGuid1->SetActive(false);
    handGuid2->SetActive(false);
    Tweens().Kill(*handGuid2);
    dragGuide_.reset();
    CancelInvoke("ResetMofaGuidHand");
    CancelInvoke("ResetStoneGuidHand");
}

bool Game::HazardGuideUp() const
{
    // Every guide of a hard-mode run is a hazard guide.
    return GameController::GetInstance().curModel == 1 && aniZheZhao->GetNode().ActiveSelf();
}

bool Game::HazardCountdownsWait() const { return HazardGuideUp() || rodGuideWaits_; }

// ---------------------------------------------------------------- the tutorial

bool Game::FirstPlayTutorial()
{
    const GameController& gc = GameController::GetInstance();
    return Guides::FirstPlayTutorial(gc.curModel, gc.currentLevel, LocalData::GetInstance().maxOpenLevel);
}

void Game::SetGuidCurrentStep(int step)
{
    LocalData::GetInstance().guidCurrentStep = step;
    const auto row = std::find_if(std::begin(kTutorialLooks), std::end(kTutorialLooks),
                                  [step](const TutorialLook& s) { return s.step == step; });
    if (row == std::end(kTutorialLooks)) return;
    // A unit that is not on the board points at the board's origin.
    const int pointedAt = Guides::TutorialTarget(step);
    const bool atLaunch = pointedAt == Guides::kLaunchButton;
    const cl::Vec3 local = atLaunch ? buttonShoot->LocalPosition() : GetSignPos(pointedAt);
    const cl::Vec2 canvas = unitCiclePanel->CanvasTransform().Apply(local.XY());
    const cl::Vec3 target{cl::CanvasToWorld(canvas).x, cl::CanvasToWorld(canvas).y, 0.0f};
    handGuid1->SetActive(false);
    ShowGuidPieces(*this, target, atLaunch ? kOnLaunchButton : kOnUnit, row->text, row->textAt);
    isShowGuid = true;
    screens->SetClickNotShow();
}

// ---------------------------------------------------------------- hazard guides

void Game::SetGuidHard(Guide _id)
{
    const auto row = std::find_if(std::begin(kHardGuides), std::end(kHardGuides),
                                  [_id](const HardGuide& g) { return g.guide == _id; });
    if (row == std::end(kHardGuides)) return;
    if (hand->ActiveSelf()) return;   // another guide is up
    screens->SetClickNotShow();
    ShowGuidPieces(*this, hardMode->ItemWorldPosition(row->item), kOnItemButton, row->text, row->textAt);
    handGuid1->SetActive(row->tapMarker);
    if (row->passOnShow) Guides::Pass(row->guide);
    if (row->demo) dragGuide_ = row->item;
    if (row->demo) (this->*row->demo)();
}

// The openers run a while after what called for them; the player may have done what the guide
// would teach in the meantime.
void Game::Guid1Delay()
{
    if (Guides::Due(Guide::Wand)) SetGuidHard(Guide::Wand);
}

void Game::Guid2Delay()
{
    rodGuideWaits_ = false;
    if (Guides::Due(Guide::Rod)) SetGuidHard(Guide::Rod);
}

void Game::GuidShowDelay1()
{
    if (Guides::Due(Guide::Hammer)) SetGuidHard(Guide::Hammer);
}

void Game::ShowGuidMiwu()
{
    if (Guides::Due(Guide::Fan)) SetGuidHard(Guide::Fan);
}

namespace {

// One drag of the demonstration: from the tool's button to the unit it is for.
void DragDemo(Game& game, Item item, const UnitCicle* target)
{
    cl::Node& demo = *game.handGuid2;
    const cl::Node& layer = *demo.Parent();
    demo.SetActive(true);
    demo.SetLocalPosition(LocalIn(layer, game.hardMode->ItemWorldPosition(item)) + kOnUnit.finger);
    const cl::Vec3 to = target ? LocalIn(layer, target->GetNode().WorldPosition()) + kOnUnit.finger : kDemoFallback;
    game.Tweens().Kill(demo);
    game.Tweens().LocalMove(demo, to, kDemoSeconds);
    Restart(*game.handGuid2Clips, "hand_home");
}

} // namespace

void Game::ResetMofaGuidHand()
{
    if (!hand->ActiveSelf()) return;
    DragDemo(*this, Item::MagicWand, UnitAtChild(curIndexLeiji));
    Invoke("ResetMofaGuidHand", kDemoRepeat, [this] { ResetMofaGuidHand(); });
}

void Game::ResetStoneGuidHand()
{
    if (!hand->ActiveSelf()) return;
    DragDemo(*this, Item::Hammer, UnitAtChild(curIndexStone));
    Invoke("ResetStoneGuidHand", kDemoRepeat, [this] { ResetStoneGuidHand(); });
}

// ---------------------------------------------------------------- level 3: the win-help guide

void Game::UpdateZhiyinGuid(float dt)
{
    if (isGuidShow || isGuidUse) return;
    timeGuid += dt;
    if (timeGuid > 2.0f && Guides::Due(Guide::WinHelp)) {
        Guides::Pass(Guide::WinHelp);
        handGuid1->SetActive(false);
        // It comes on a timer, maybe under a finger on the launch button: no click blocker here,
        // which would cancel that press.
        ShowGuidPieces(*this, buttonWinHelp->WorldPosition(), kOnTopButton, kWinHelpGuideText, cl::Vec3{});
        return;
    }
    // Otherwise the win-help button blinks, its ring following 0.3 s later.
    if (!objHintAni->ActiveSelf()) {
        objHintAni->SetActive(true);
        if (auto* p = objHintAni->GetBehaviourInChildren<cl::Particles>()) p->Restart();
    }
    if (!objHintRing->ActiveSelf() && !IsInvoking("ShowZhiyinAniCicle"))
        Invoke("ShowZhiyinAniCicle", 0.3f, [this] { ShowZhiyinAniCicle(); });
}

// ---------------------------------------------------------------- what the guides point at

int Game::GuidedUnit() const
{
    const GameController& gc = GameController::GetInstance();
    if (isShowGuid && FirstPlayTutorial()) {
        const GuideRow* step = Guides::TutorialStep(gc.currentLevel, LocalData::GetInstance().guidCurrentStep);
        if (step && step->target >= 0) return step->target;
    }
    const int hint = gc.winHelpCurStep;
    if (gc.winHelp && winHelpHand->ActiveSelf() && hint >= 0 && hint < static_cast<int>(winArrary.size()))
        return winArrary[static_cast<std::size_t>(hint)];
    if (dragGuide_ && hand->ActiveSelf()) return *dragGuide_ == Item::MagicWand ? curIndexLeiji : curIndexStone;
    return -1;
}
