#pragma once
#include <array>

#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
class Node;
}
class Game;
class ScreenFlow;

// The win panel: when a run is won it decides and stores what the win earns (perfect mark, next
// open level, wisdom score and best, energy, milestone stars), raises the map's one-shot flags,
// then reveals the results over 2.3 s (banner, level, three rows, the milestone bar and a counting
// tally) and goes back to the map through the cloud on OK. One instance, reused for every win.
class WinPanel : public cl::Behaviour {
public:
    // Wisdom milestones and the stars each pays the first time it is reached (entry 0 never pays).
    static constexpr std::array<int, 10> zhSmallZhui{0, 400, 900, 2500, 5000, 10000, 15000, 20000, 25000, 30000};
    static constexpr std::array<int, 10> StarNumArr{0, 2, 3, 5, 7, 10, 15, 20, 25, 30};
    static constexpr int WisdomMax = 30000;
    // Height of the milestone bar in its own units, and where the fill and the marker rest when empty.
    static constexpr float BarHeight = 568.0f;
    static constexpr float FillRest = -568.0f;
    static constexpr float MarkerRest = -174.0f;
    static constexpr float MarkerX = -81.0f;
    // Label colour of a milestone not yet reached: RGB (240, 223, 170).
    static constexpr float FarColor[3] = {240.0f / 255.0f, 223.0f / 255.0f, 170.0f / 255.0f};

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    Game* board = nullptr;                // the board whose run was won (its run time)
    cl::Node* btnOK = nullptr;
    cl::ClipPlayer* ani0 = nullptr;       // perfect banner
    cl::ClipPlayer* ani1 = nullptr;       // clear banner
    cl::Node* ani00 = nullptr;
    cl::Node* ani11 = nullptr;
    cl::ClipPlayer* aniYellow = nullptr;  // the glow behind the panel
    cl::Node* parStar = nullptr;          // star burst of a perfect clear
    cl::Node* textLevel = nullptr;
    std::array<cl::Node*, 3> textName{};
    std::array<cl::Node*, 3> textNum{};
    cl::Node* img4 = nullptr;             // icon of row 2
    cl::Node* img5 = nullptr;             // star-reward icon
    cl::Node* textStarRewardNum = nullptr;
    cl::Node* textZhihui = nullptr;       // wisdom total counter
    cl::ClipPlayer* textZhihuiClips = nullptr;   // plays "AniZhihuiWin" on textZhihui
    cl::Node* objRectZH = nullptr;        // the milestone bar group
    cl::Node* imageRectYellow = nullptr;  // the bar's fill position
    cl::Node* img6 = nullptr;             // the marker's position, moving with the fill
    // What the bar draws, placed from imageRectYellow each frame: the fill and the marker on its top.
    cl::Node* fillView = nullptr;
    cl::Node* markerView = nullptr;
    std::array<cl::Node*, 10> textZhSmall{};
    std::array<cl::Node*, 9> textStarNum{};
    cl::Node* textHan = nullptr;          // the wisdom total as a share of the whole
    cl::Node* textHan1 = nullptr;         // its caption

    // --- state (kept between wins) ---
    int numAtp = 0;
    bool isFirstWM = false;
    int StarRewardNum = 0;
    std::array<int, 5> numText{0, 1, 2, 3, 4};
    int numEnd0 = 0, numCur0 = 0, num0 = 0;   // tally of the wisdom total
    int numEnd1 = 0, numCur1 = 0, num1 = 0;   // row 0: this run's score
    int numEnd2 = 0, numCur2 = 0, num2 = 0;   // row 1: next milestone down to what is still needed
    int stateNumChange = 0;                   // 0 not started, 1 counting, 2 finished
    bool isUpdate = true;
    float showTime = 0.0f;
    float zhihuiCurPos = 0.0f, zhihuiEndPos = 0.0f;
    float zhihuiCurPos1 = 0.0f, zhihuiEndPos1 = 0.0f;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    // Called by the screen manager each time the step Win is shown.
    void InitData();
    void ClickOK();

    void InitTextNum();
    void InitRectZH();
    void ShowText(int _index);
    void SetStateNum2();
    void ResetText();
    void ChangeView();
    void YellowChiXv();
    void ShowSelf();

    // The wisdom score of a run: 60 … 100 for a perfect clear, 30 … 70 otherwise. It is full while
    // the run took no longer than its allowance (12 s per counted unit, 15 s in hard mode), then
    // loses a point per whole second over it, down to the lowest 40 s later.
    static int WisdomScore(bool perfect, bool hard, int totalSigns, float runTime);
    // Share of the bar (0 … 1) the visible fill covers for a fill position: the ten milestone
    // labels sit evenly up the bar, so the fill climbs linearly from label to label rather than
    // with the total, and always ends level with the milestones it has passed.
    static float FillShare(float fillPosition);

private:
    bool IsPerfect() const;
    void PlaceBarViews();
    void StartTally();
    void StepTally();
};
