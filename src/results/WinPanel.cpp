/*
 * Decides what a won level earns, stores it and reveals it step by step. InitData marks a perfect
 * clear, opens the next level and calls InitTextNum for score, energy and counters; InitRectZH
 * follows 0.1 s later with the milestones and the bar. Update walks a timeline on showTime and
 * runs the counting, whose stateNumChange goes from 0 (waiting) through 1 (counting) to 2 (done).
 * ClickOK leaves for the map under the cloud. The record in LocalData and the flags on
 * GameController carry the result beyond this panel.
 */
#include "results/WinPanel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/Game.h"
#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"
#include "kit/ScreenFlow.h"
#include "kit/Tools.h"

namespace {

// Does nothing on a node that carries no text.
void SetText(cl::Node& node, const std::string& text)
{
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

void StopMusic()
{
    if (AudioManager* audio = AudioManager::GetInstance()) audio->StopMusic();
}

// Guards the arrays kept per level: levels count from 0 here, so the last valid index is
// MAXLEVELNUM - 1.
bool IsLevel(int level) { return level >= 0 && level < LocalData::MAXLEVELNUM; }

// "X3": a reward's count. Appended rather than concatenated, which GCC 12's overlap warning misreads.
std::string Times(int n)
{
    std::string text = "X";
    text += std::to_string(n);
    return text;
}

} // namespace

void WinPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("WinPanel");
    // Held as untyped pointers so that members of different types can share one loop.
    const std::pair<const void*, const char*> refs[] = {
        {screens, "screens"}, {board, "board"}, {btnOK, "btnOK"}, {ani0, "ani0"}, {ani1, "ani1"},
        {ani00, "ani00"}, {ani11, "ani11"}, {aniYellow, "aniYellow"}, {parStar, "parStar"},
        {textLevel, "textLevel"}, {img4, "img4"}, {img5, "img5"}, {textStarRewardNum, "textStarRewardNum"},
        {textZhihui, "textZhihui"}, {textZhihuiClips, "textZhihuiClips"}, {objRectZH, "objRectZH"},
        {imageRectYellow, "imageRectYellow"}, {img6, "img6"}, {fillView, "fillView"},
        {markerView, "markerView"}, {textHan, "textHan"}, {textHan1, "textHan1"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    for (std::size_t i = 0; i < 3; ++i) {
        check.Need(textName[i], "textName[" + std::to_string(i) + "]");
        check.Need(textNum[i], "textNum[" + std::to_string(i) + "]");
    }
    for (std::size_t i = 0; i < textZhSmall.size(); ++i) check.Need(textZhSmall[i], "textZhSmall[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < textStarNum.size(); ++i) check.Need(textStarNum[i], "textStarNum[" + std::to_string(i) + "]");
}

bool WinPanel::IsPerfect() const
{
    const GameController& gc = GameController::GetInstance();
    return gc.gameDestroySignNum == gc.gameTotalSignNum;
}

// Gives the cap within the allowance, then a point less per whole unit of time, down to the base
// after 40. A perfect normal run with 10 signs has an allowance of 2.0 × 60 = 120: it scores 100
// up to there, 60 + 30 = 90 at 130, and 60 from 160 on. Hard mode allows 150; an imperfect run
// moves between 70 and 30.
int WinPanel::WisdomScore(bool perfect, bool hard, int totalSigns, float runTime)
{
    const float allowance = (hard ? 2.5f : 2.0f) * static_cast<float>(totalSigns * 6);
    const int base = perfect ? 60 : 30;
    const int cap = perfect ? 100 : 70;
    if (runTime <= allowance) return cap;
    const int score = base + std::max(0, static_cast<int>(allowance) - static_cast<int>(runTime) + 40);
    return std::min(score, cap);
}

// Turns the linear position of the moving fill into a share of a bar whose milestones stand at
// equal distances. The position is first read back as a wisdom total, then placed within its gap:
// halfway between milestones 1 and 2 on a bar of five gaps gives (1 + 0.5) / 5 = 0.3. A total at
// the last milestone gives 1.
float WinPanel::FillShare(float fillPosition)
{
    const float total = std::clamp((fillPosition - FillRest) / BarHeight, 0.0f, 1.0f) * WisdomMax;
    const int gaps = static_cast<int>(zhSmallZhui.size()) - 1;
    for (int i = 0; i < gaps; ++i) {
        const float from = static_cast<float>(zhSmallZhui[static_cast<std::size_t>(i)]);
        const float to = static_cast<float>(zhSmallZhui[static_cast<std::size_t>(i) + 1]);
        // The first gap whose upper end lies above the total is taken as its place, so the
        // milestones must be in rising order.
        if (total < to) return (static_cast<float>(i) + (total - from) / (to - from)) / static_cast<float>(gaps);
    }
    return 1.0f;
}

// ---------------------------------------------------------------- decision and storage

void WinPanel::InitData()
{
    Invoke("ShowSelf", 0.2f, [this] { ShowSelf(); });
    isFirstWM = false;
    for (cl::Node* n : {ani00, ani11, btnOK, &ani0->GetNode(), &ani1->GetNode()}) n->SetActive(false);
    showTime = 0.0f;
    Tools::PlayAnimation(aniYellow, "SLXG-TanChu");
    Invoke("YellowChiXv", 0.15f, [this] { YellowChiXv(); });
    GameController& gc = GameController::GetInstance();
    LocalData& ld = LocalData::GetInstance();
    const int L = gc.currentLevel;
    const bool hard = gc.curModel == 1;
    textLevel->SetActive(false);
    SetText(*textLevel, std::to_string(L + 1));

    // The perfect mark of the mode, the first one worth a star and more energy.
    if (IsPerfect()) {
        AudioManager::PlayEffect(AudioManager::SoundGameWinBest);
        ani0->GetNode().SetActive(true);
        Tools::PlayAnimation(ani0, "JieSuan-WanMei-TanChu");
        auto& perfects = hard ? ld.levelWmStateHard : ld.levelWmState;
        // Tested before it is set, so only the first perfect clear of a level in this mode raises
        // isFirstWM, which InitTextNum turns into the star.
        if (IsLevel(L) && perfects[static_cast<std::size_t>(L)] == 0) {
            perfects[static_cast<std::size_t>(L)] = 1;
            gc.hasWan = true;
            numAtp = 5;
            isFirstWM = true;
        } else {
            numAtp = 1;
        }
    } else {
        AudioManager::PlayEffect(AudioManager::SoundGameWin);
        ani00->SetActive(false);
        ani1->GetNode().SetActive(true);
        Tools::PlayAnimation(ani1, "JieSuan-TongGuan-TanChu");
        if (!hard) numAtp = 1;
    }
    btnOK->SetActive(false);
    Tools::StopParticleSystem(parStar);
    parStar->SetActive(false);

    if (hard) {
        // The newest open hard level opens the next one; hard pages ask no stars.
        if (L + 1 == ld.curLevelHard) {
            numAtp = 5;
            gc.hasNew = true;
            if ((L + 1) % 10 == 0) gc.hasNewLast = true;
            // L counts from 0 and curLevelHard from 1: winning index 4 while it is 5 makes it 6.
            // Replaying an older level opens nothing.
            ld.curLevelHard = L + 2;
        } else {
            numAtp = 1;
        }
    } else {
        // The newest open level opens the next one; the last level of a page only with the page's stars.
        if (L + 1 == ld.maxOpenLevel) {
            // A remainder of 9 is the tenth and last level of a page. Its stars are then checked
            // against the entry for page L / 10, so index 19 asks gc.starNum[1].
            if (L % 10 != 9) {
                ld.SetMaxOpenLevel(L + 2);
                gc.hasNew = true;
            } else if (IsLevel(L) && ld.starNum >= gc.starNum[static_cast<std::size_t>(L / 10)]) {
                ld.SetMaxOpenLevel(L + 2);
                gc.hasNew = true;
                gc.hasNewLast = true;
            } else {
                gc.hasNotOpenNext = true;
            }
        }
        ld.SaveLocalData();
        StopMusic();
    }

    // Comes after the branches above, as it reads numAtp and isFirstWM, and before the save below,
    // so the new best and the energy are stored with the rest.
    InitTextNum();
    Invoke("InitRectZH", 0.1f, [this] { InitRectZH(); });
    ld.SaveLocalData();
    StopMusic();
}

void WinPanel::InitTextNum()
{
    isUpdate = true;
    textHan1->SetActive(false);
    textHan->SetActive(false);
    stateNumChange = 0;
    GameController& gc = GameController::GetInstance();
    LocalData& ld = LocalData::GetInstance();
    const int L = gc.currentLevel;
    const bool hard = gc.curModel == 1;

    const int score = WisdomScore(IsPerfect(), hard, gc.gameTotalSignNum, board->GameTime());
    numText[0] = score;
    auto& best = hard ? ld.zhihuiNumHard : ld.zhihuiNumNormal;
    // The map counts its wisdom total up by what this run added to the level's best.
    if (IsLevel(L) && best[static_cast<std::size_t>(L)] < score) {
        // Only the gain counts: a best of 70 beaten by 90 adds 20. An equal or lower score leaves
        // the best and zhihuiAdd as they are.
        gc.zhihuiAdd = score - best[static_cast<std::size_t>(L)];
        best[static_cast<std::size_t>(L)] = score;
    }
    // Must follow the update of the best; a total taken earlier could not include this run.
    const int total = ld.GetZhihuiNum();
    numCur0 = 0;
    numEnd0 = total;
    numCur1 = 0;
    numEnd1 = score;

    // The next milestone; past the last but one, the last (30000) counting down to what is left.
    int milestone = WisdomMax;
    for (std::size_t i = 0; i + 1 < zhSmallZhui.size(); ++i) {
        if (zhSmallZhui[i] > total) {
            milestone = zhSmallZhui[i];
            break;
        }
    }
    numCur2 = milestone;
    // With a total of 1200 and a milestone of 1500, this counter runs from 1500 down to 300. The
    // lower limit of 0 covers a total beyond the last milestone.
    numEnd2 = std::max(0, milestone - total);
    numText[1] = milestone;

    numText[2] = numAtp;
    ld.ATP += numAtp;
    SetText(*textNum[0], std::to_string(score));
    SetText(*textNum[1], std::to_string(milestone));
    SetText(*textNum[2], Times(numAtp));

    // The first perfect clear's star is shown here; the map credits it when its star flies in.
    StarRewardNum = isFirstWM ? 1 : 0;
    SetText(*textStarRewardNum, Times(StarRewardNum));
    for (cl::Node* n : {img4, img5, textStarRewardNum}) n->SetActive(false);
    for (std::size_t i = 0; i < 3; ++i) {
        textName[i]->SetActive(false);
        textNum[i]->SetActive(false);
    }
}

void WinPanel::InitRectZH()
{
    GameController& gc = GameController::GetInstance();
    LocalData& ld = LocalData::GetInstance();
    gc.openPintu = false;
    objRectZH->SetActive(false);
    const int total = ld.GetZhihuiNum();
    for (std::size_t i = 0; i < zhSmallZhui.size(); ++i) {
        cl::Node& label = *textZhSmall[i];
        label.SetActive(true);
        SetText(label, std::to_string(zhSmallZhui[i]));
        // Star label i shows what the next milestone pays, so the last milestone has no label of
        // its own index.
        if (i + 1 < zhSmallZhui.size()) SetText(*textStarNum[i], std::to_string(StarNumArr[i + 1]));
        // Milestones still ahead are tinted and skipped, so the payout below sees only those the
        // total has reached.
        if (total < zhSmallZhui[i]) {
            label.color = {FarColor[0], FarColor[1], FarColor[2], 1.0f};
            continue;
        }
        label.color = {1.0f, 1.0f, 1.0f, 1.0f};
        // Each milestone pays its stars once, and unlocks its gallery picture.
        if (i >= 1 && ld.stateStarReward[i] == 0) {
            ld.stateStarReward[i] = 1;
            ld.starNum += StarNumArr[i];
            gc.openPintu = true;
            // Pictures are numbered from the second milestone: index 3 gives picture 2. If one win
            // reaches several milestones, the highest stays here.
            gc.pinIndexJh = static_cast<int>(i) - 1;
        }
    }
    for (cl::Node* n : textStarNum) n->SetActive(false);

    // The moving parts travel in straight proportion to the total; PlaceBarViews then uses
    // FillShare to match the visible bar to its evenly spaced milestones.
    const float share = static_cast<float>(total) / static_cast<float>(WisdomMax);
    zhihuiCurPos = FillRest;
    zhihuiEndPos = share * BarHeight + FillRest;
    imageRectYellow->SetLocalPosition({0.0f, FillRest, 0.0f});
    zhihuiCurPos1 = MarkerRest;
    zhihuiEndPos1 = share * BarHeight + MarkerRest;
    img6->SetLocalPosition({MarkerX, MarkerRest, 0.0f});
    SetText(*textZhihui, "0");
    PlaceBarViews();
}

// ---------------------------------------------------------------- the timed reveal

void WinPanel::Update(float dt)
{
    // Comes before the isUpdate test because the bar's tweens last 1.5 s and can outlast the
    // counting, whose end clears isUpdate.
    PlaceBarViews();
    if (!isUpdate) return;
    showTime += dt;
    const float t = showTime;
    // Each step is a window of time tested afresh on every update, so the calls inside repeat for
    // as long as the window lasts.
    if (t > 1.0f && t < 1.5f) {
        if (IsPerfect()) {
            Tools::PlayAnimation(ani0, "JieSuan-WanMei-ChiXu");
            parStar->SetActive(true);
            // Restarted every frame of the window: each restart adds a burst to those still flying.
            if (cl::Particles* p = parStar->GetBehaviour<cl::Particles>()) {
                p->Stop(true, false);
                p->Play();
            }
        } else {
            Tools::PlayAnimation(ani1, "JieSuan-TongGuan-ChiXu");
        }
    } else if (t >= 1.5f && t < 1.6f) {
        textLevel->SetActive(true);
    } else if (t >= 1.9f && t < 2.0f) {
        objRectZH->SetActive(true);
        for (cl::Node* n : textStarNum) n->SetActive(true);
    } else if (t >= 2.0f && t < 2.1f) {
        ShowText(0);
    } else if (t >= 2.1f && t < 2.2f) {
        ShowText(1);
        textNum[2]->SetActive(false);
        textStarRewardNum->SetActive(false);
    } else if (t >= 2.2f && t < 2.3f) {
        ShowText(2);
        textNum[2]->SetActive(true);
        textStarRewardNum->SetActive(StarRewardNum > 0);
    } else if (t >= 2.3f && (t < 2.4f || stateNumChange == 0)) {
        // (A frame that jumped past the window still reaches the tally and the OK button.)
        const long hundredths = static_cast<long>(static_cast<double>(numEnd0) * 10000.0 / WisdomMax);
        char share[32];
        // The share is cut, not rounded, to two decimals: with a maximum of 30000, a total of 615
        // is 205 hundredths and prints as 2.05%, the padding keeping the 0.
        std::snprintf(share, sizeof share, "%ld.%02ld%%", hundredths / 100, hundredths % 100);
        SetText(*textHan, share);
        textHan->SetActive(true);
        textHan1->SetActive(true);
        // StartTally moves the state off 0, so the counting starts once although this window can
        // span several frames.
        if (stateNumChange == 0) StartTally();
        btnOK->SetActive(true);
    }
    if (stateNumChange == 1) StepTally();
}

// Shows each row up to _index and not just that one, so a row whose window fell between two frames
// is caught up by the next call.
void WinPanel::ShowText(int _index)
{
    for (int i = 0; i <= _index && i < 3; ++i) {
        textName[static_cast<std::size_t>(i)]->SetActive(true);
        textNum[static_cast<std::size_t>(i)]->SetActive(true);
    }
    if (_index >= 2) {
        img4->SetActive(true);
        if (StarRewardNum > 0) {
            img5->SetActive(true);
            textStarRewardNum->SetActive(true);
        }
    }
}

// Picks steps that take about 40 frames, and at least 1 so that small numbers still move: a total
// of 1200 counts by 30, a score of 30 by 1. The third counter falls, so its negative difference is
// divided by -40 to give a positive step.
void WinPanel::StartTally()
{
    stateNumChange = 1;
    num0 = numEnd0 - numCur0 < 40 ? 1 : (numEnd0 - numCur0) / 40;
    num1 = numEnd1 - numCur1 < 40 ? 1 : (numEnd1 - numCur1) / 40;
    num2 = numEnd2 - numCur2 >= -39 ? 1 : (numEnd2 - numCur2) / -40;
    Tools::PlayAnimation(textZhihuiClips, "AniZhihuiWin");
    Tweens().LocalMoveY(*imageRectYellow, zhihuiEndPos, 1.5f);
    Tweens().LocalMoveY(*img6, zhihuiEndPos1, 1.5f);
    AudioManager::PlayEffect(AudioManager::SoundNumAdd);
}

// One frame of counting; the first counter to pass its end finishes all three.
void WinPanel::StepTally()
{
    // A counter that lands exactly on its end is passed only on the next frame. A score of 30 in
    // steps of 1 is passed on the 31st frame and ends the counting, even if a total of 1200 in
    // steps of 30 has only reached 930.
    numCur0 += num0;
    if (numCur0 > numEnd0) {
        numCur0 = numEnd0;
        SetStateNum2();
        return;
    }
    SetText(*textZhihui, std::to_string(numCur0));
    numCur1 += num1;
    if (numCur1 > numEnd1) {
        numCur1 = numEnd1;
        SetStateNum2();
        return;
    }
    SetText(*textNum[0], std::to_string(numCur1));
    numCur2 -= num2;
    // This counter falls, so the test is the other way round: while it has not dropped below its
    // end, the counting goes on next frame.
    if (numCur2 >= numEnd2) {
        SetText(*textNum[1], std::to_string(numCur2));
        return;
    }
    numCur2 = numEnd2;
    SetStateNum2();
}

// Writes the end values at once, because counters that had not finished still stand short of them.
// Clearing isUpdate stops the timeline and the counting, but not PlaceBarViews.
void WinPanel::SetStateNum2()
{
    stateNumChange = 2;
    ResetText();
    isUpdate = false;
    Invoke("ResetText", 0.1f, [this] { ResetText(); });
}

void WinPanel::ResetText()
{
    SetText(*textZhihui, std::to_string(numEnd0));
    SetText(*textNum[0], std::to_string(numEnd1));
    SetText(*textNum[1], std::to_string(numEnd2));
}

// Derives both visible parts from the tweened fill's position: the fill is stretched by its scale,
// and the marker is set at the same share of BarHeight above the fill's own origin, so the two
// stay level.
void WinPanel::PlaceBarViews()
{
    const float share = FillShare(imageRectYellow->LocalPosition().y);
    fillView->SetLocalScale(cl::Vec3{1.0f, share, 1.0f});
    const cl::Vec3 base = fillView->LocalPosition();
    markerView->SetLocalPosition({markerView->LocalPosition().x, base.y + share * BarHeight, 0.0f});
}

// ---------------------------------------------------------------- leaving

void WinPanel::ClickOK()
{
    // A second press while the cloud comes in would swap the screens twice.
    if (screens->CurrentStep() != UIStep::Win || IsInvoking("ChangeView")) return;
    Tweens().Punch(*btnOK, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    screens->ShowCloud(1.0f);
    // The name must match the one tested at the top, since the pending call is what blocks a
    // second press.
    Invoke("ChangeView", 1.0f, [this] { ChangeView(); });
}

void WinPanel::ChangeView()
{
    screens->ShowOrHideUI(UIStep::Win, false);
    screens->ShowOrHideUI(UIStep::Game, false);
    screens->ShowOrHideUI(UIStep::SelectLevel, true);
    // The music has been stopped since InitData, so the map's is started here.
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusic(AudioManager::MusicUI);
}

void WinPanel::YellowChiXv() { Tools::PlayAnimation(aniYellow, "SLXG-ChiXu"); }

void WinPanel::ShowSelf() { GetNode().SetActive(true); }
