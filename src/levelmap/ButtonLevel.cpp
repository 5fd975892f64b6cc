/*
 * Builds one level button of the map, draws it as passed, current or locked, and opens the start
 * panel when it is tapped. Create makes the node tree with empty labels; InitData must follow to
 * give the button its level and choose the look from the stored progress, the play mode and the
 * map's pending sequences. Play0 and Play1 later switch that look without reading the progress
 * again. ClickLevel relies on the level InitData stored and on the map for the screen manager, the
 * guide and the panel.
 */
#include "levelmap/ButtonLevel.h"

#include <algorithm>

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "kit/Palette.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Wiring.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"
#include "kit/Tools.h"

namespace {

constexpr cl::Color Dim = Palette::Alpha(Palette::SecondaryText, 0.75f);   // the number of a locked level
constexpr cl::Color Yellow = cl::Color::Hex(0xffd84d);
constexpr cl::Color Shade = cl::Color::Hex(0x0b0f24, 0.85f);
constexpr cl::Color YellowBack = cl::Color::Hex(0xffd84d, 0.45f);
constexpr float ScoreY = -80.0f;

void SetText(cl::Node& node, const std::string& text)
{
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

cl::Node& Picture(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                  cl::Vec3 at = {})
{
    cl::Node& n = parent.AddChild(name);
    n.SetSprite(cl::Sprite{texture, size});
    n.SetLocalPosition(at);
    return n;
}

cl::Node& Label(cl::Node& parent, const std::string& name, float size, cl::Vec3 at, cl::Color color)
{
    cl::Node& n = parent.AddChild(name);
    n.SetText(cl::Text("", size)).box = {150.0f, size * 1.5f};
    n.SetLocalPosition(at);
    n.color = color;
    return n;
}

// Mint sparks drifting out from the rim of the current level.
void CurrentSparks(cl::Node& node)
{
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = "board/spark";
    p.startSize = 22.0f;
    p.startSpeed = 46.0f;
    p.startRotation = 180.0f;
    p.startLifetime = 1.4f;
    p.rateOverTime = 9.0f;
    p.burstCount = 4;
    p.endSizeFactor = 0.3f;
    p.startColor = Palette::Alpha(Palette::Mint, 0.95f);
    p.endColor = cl::Color::Hex(0xc9fff0, 0.0f);
    // About 9 × 1.4 ≈ 13 sparks live at once, plus the burst of 4, so the cap of 24 is not reached
    // in steady running.
    p.maxParticles = 24;
}

} // namespace

void ButtonLevel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("ButtonLevel");
    const std::pair<const void*, const char*> refs[] = {
        {map, "map"}, {textLevel, "textLevel"}, {aniStar, "aniStar"}, {aniBlack, "aniBlack"},
        {aniYellow, "aniYellow"}, {imgRed, "imgRed"}, {parCicle, "parCicle"}, {textUp, "textUp"},
        {textBack, "textBack"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
}

ButtonLevel& ButtonLevel::Create(cl::Node& parent, SelectLevel& map)
{
    cl::Node& root = parent.AddChild("ButtonLevel");
    ButtonLevel& button = root.AddBehaviour<ButtonLevel>();
    button.map = &map;
    // The lambda holds the button by reference; both the pointer target and the button belong to
    // root.
    root.AddPointerTarget({Size, Size}).onClick = [&button](const cl::PointerEvent&) { button.ClickLevel(); };

    cl::Node& sparks = root.AddChild("parCicle");
    CurrentSparks(sparks);
    button.parCicle = &sparks;
    cl::Node& yellow = Picture(root, "aniYellow", "map/node_gold", {Size, Size});
    button.aniYellow = &yellow.AddBehaviour<cl::ClipPlayer>();
    button.imgRed = &Picture(root, "imgRed", "map/node_red", {Size, Size});
    cl::Node& black = Picture(root, "aniBlack", "map/node_dark", {Size, Size});
    cl::Node& glow = Picture(black, "Glow", "map/node_glow", {Size * 1.5f, Size * 1.5f});
    // The glow starts fully transparent, and as a child of aniBlack it is shown and hidden
    // together with that disc.
    glow.groupAlpha = 0.0f;
    button.aniBlack = &black.AddBehaviour<cl::ClipPlayer>();
    button.textLevel = &Label(root, "textLevel", 45.0f, {0.0f, 3.0f, 0.0f}, Palette::Text);
    cl::Node& star = Picture(root, "aniStar", "map/star_earn", {50.0f, 50.0f}, {44.0f, 44.0f, 0.0f});
    button.aniStar = &star.AddBehaviour<cl::ClipPlayer>();
    // The same number is drawn twice: this copy sits 2 right of and 3 below textUp and serves as
    // its shadow, so both texts must be changed together.
    button.textBack = &Label(root, "textBack", 34.0f, {2.0f, ScoreY - 3.0f, 0.0f}, Shade);
    button.textUp = &Label(root, "textUp", 34.0f, {0.0f, ScoreY, 0.0f}, Palette::Text);
    return button;
}

// Reads aa, so the level's text must be set before the call. With size 60, "99" is drawn at 60 but
// "100" at 45.
void ButtonLevel::SetNumber(int size)
{
    // Three digits fill the disc already at the usual size: the current level's is not enlarged.
    if (aa.size() > 2) size = std::min(size, 45);
    SetText(*textLevel, "<size=" + std::to_string(size) + ">" + aa + "</size>");
}

// Can be run again on the same button: it resets the colours, number size and visible parts before
// choosing a look. The map's pending flags must already be settled, since they override the look
// that progress alone would give.
void ButtonLevel::InitData(int _level)
{
    const LocalData& ld = LocalData::GetInstance();
    const bool hard = GameController::GetInstance().curModel == 1;
    // Holds the number of open levels, which is also the one-based number of the current level.
    // With 5, index 3 is passed, index 4 is current and index 5 is locked.
    curMaxLevel = hard ? ld.curLevelHard : ld.maxOpenLevel;
    // Where normal play has not passed the page, its first hard level stays locked too.
    if (hard && !map->buttonModel->ActiveSelf()) curMaxLevel -= 1;
    const bool inRange = _level >= 0 && _level < LocalData::MAXLEVELNUM;
    // Index 0 is only a placeholder for a level outside the arrays; the inRange tests below keep
    // its values from being used, so such a level counts as not perfect with 0 points.
    const auto i = static_cast<std::size_t>(inRange ? _level : 0);
    const bool perfect = inRange && (hard ? ld.levelWmStateHard[i] : ld.levelWmState[i]) != 0;
    const int wisdom = inRange ? (hard ? ld.zhihuiNumHard[i] : ld.zhihuiNumNormal[i]) : 0;
    SetText(*textUp, std::to_string(wisdom));
    SetText(*textBack, std::to_string(wisdom));
    // Set on each call, because the branch for 100 and above changes this colour and a later call
    // may bring a lower number.
    textBack->color = Shade;
    if (wisdom <= 0) {
        textUp->color = Palette::Coral;
    } else if (wisdom <= 99) {
        textUp->color = Palette::Text;
    } else {
        textUp->color = Yellow;
        textBack->color = YellowBack;
    }
    level = _level;
    const bool locked = level >= curMaxLevel;
    textUp->SetActive(!locked);
    textLevel->color = locked ? Dim : Palette::Text;
    textBack->SetActive(!locked);
    aa = std::to_string(level + 1);
    SetNumber(45);
    GetNode().SetName("Level" + aa);
    // All parts go off first, so the branches below only have to switch on what their state needs.
    for (cl::Node* n : {&aniStar->GetNode(), &aniBlack->GetNode(), &aniYellow->GetNode(), imgRed, parCicle})
        n->SetActive(false);

    // A page-end unlock to come draws every level of the page as passed.
    if (map->UnlockPending()) {
        (hard ? *imgRed : aniYellow->GetNode()).SetActive(true);
        // The star marks a level whose perfect state is still 0. The return below skips the
        // current level's sparks, pulse and larger number.
        aniStar->GetNode().SetActive(!perfect);
        return;
    }
    // Three cases follow: the current level pulses with sparks, a lower one shows the disc of its
    // mode, and a higher one stays dark with a star.
    const bool current = curMaxLevel == level + 1;
    if (current) {
        parCicle->SetActive(true);
        aniBlack->GetNode().SetActive(true);
        aniBlack->Play("WJS-WXZ");
        SetNumber(60);
    } else if (level + 1 < curMaxLevel) {
        (hard ? *imgRed : aniYellow->GetNode()).SetActive(true);
    } else {
        aniBlack->GetNode().SetActive(true);
        aniStar->GetNode().SetActive(true);
    }
    // The walk is about to arrive here: the level waits dark and still until it does.
    if (map->WalkPending() && current) {
        parCicle->SetActive(false);
        aniBlack->GetNode().SetActive(true);
        // Undoes the clip started above and leaves it at its beginning. The number keeps its size
        // of 60.
        Tools::StopAnimation(aniBlack, "WJS-WXZ");
        aniYellow->GetNode().SetActive(false);
        imgRed->SetActive(false);
        aniStar->GetNode().SetActive(false);
    }
    // Comes last, so a level that is not perfect shows its star in all the cases above, even the
    // waiting one that has just hidden it.
    if (!perfect) aniStar->GetNode().SetActive(true);
}

// Turns the current look into the passed one. The red disc of hard mode is simply shown, while the
// gold one also plays a clip.
void ButtonLevel::Play0()
{
    parCicle->SetActive(false);
    aniStar->GetNode().SetActive(false);
    aniBlack->GetNode().SetActive(false);
    if (GameController::GetInstance().curModel == 1) {
        imgRed->SetActive(true);
    } else {
        aniYellow->GetNode().SetActive(true);
        aniYellow->Play("YJS-WXZ");
    }
}

// Gives the level the current look, as when the walk arrives. Only the drawing changes: level and
// curMaxLevel keep the values from InitData.
void ButtonLevel::Play1()
{
    parCicle->SetActive(true);
    aniStar->GetNode().SetActive(true);
    aniBlack->GetNode().SetActive(true);
    aniYellow->GetNode().SetActive(false);
    imgRed->SetActive(false);
    aniBlack->Play("WJS-WXZ");
    SetNumber(60);
    textLevel->color = Palette::Text;
}

void ButtonLevel::ClickLevel()
{
    // Taps count only while the map is the current step, so a screen opened over it blocks the
    // buttons beneath.
    if (map->ui->CurrentStep() != UIStep::SelectLevel) return;
    GameController& gc = GameController::GetInstance();
    // While the unlock sequence plays, the map opens the next level's panel itself.
    if (map->SequencePlays()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    const LocalData& ld = LocalData::GetInstance();
    // This stands before the lock test, so in hard mode, while the first level has 0 points,
    // tapping a locked level hides the guide too.
    if (gc.curModel == 1 && ld.zhihuiNumHard[0] == 0) map->HideGuid();
    if (IsLocked()) {
        Tools::PlayAnimation(aniBlack, "WJS-DJ");
        map->ui->ShowOrHideUI(UIStep::TipsPanel, true, "level not unlock");
        return;
    }
    // The chosen level is stored before the panel initialises, so the panel never starts with the
    // previous choice in place.
    gc.currentLevel = level;
    Tools::PlayAnimation(aniYellow, "YJS-DJ");
    // The panel is activated directly, not through a request to the screen manager like the tip
    // above, so it is active before its InitData runs.
    map->panelStartGame->GetNode().SetActive(true);
    map->panelStartGame->InitData();
}
