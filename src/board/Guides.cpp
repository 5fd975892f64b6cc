/*
 * Answers questions about the teaching guides from one constant table that ties a guide to its
 * mode, level, target and a stored progress number. A guide is due while that number equals its
 * row's step and passed once it is larger, so guides sharing a field take turns. The tutorial's
 * steps are walked by level and step instead. A second table lists the levels whose units show aid
 * hints. Nothing is kept here: progress lives in LocalData, and only Pass writes to it. Levels
 * count from 0.
 */
#include "board/Guides.h"

#include <algorithm>
#include <iterator>

#include "store/LocalData.h"

namespace {

using Guides::kLaunchButton;
using Guides::kNoStep;
using Guides::kNoTarget;

constexpr GuideMode N = GuideMode::Normal;
constexpr GuideMode H = GuideMode::Hard;
constexpr GuideMode E = GuideMode::Either;
constexpr int kMiddleElf = 17;   // hard levels 1 and 11: the board position of (3, 2)

// guide, mode, level, stored progress, step, target, next step, after, quick countdowns
constexpr GuideRow kGuides[] = {
    {Guide::TutorialTurn, N, 0, &LocalData::guidCurrentStep, 0, 1, 2, 0.3f, false},
    {Guide::TutorialLaunch, N, 0, &LocalData::guidCurrentStep, 2, kLaunchButton, kNoStep, 0.0f, false},
    {Guide::TutorialStone, N, 1, &LocalData::guidCurrentStep, 3, 4, 4, 0.01f, false},
    {Guide::TutorialOtherWay, N, 1, &LocalData::guidCurrentStep, 4, 0, 2, 0.3f, false},
    {Guide::TutorialLaunchAgain, N, 1, &LocalData::guidCurrentStep, 2, kLaunchButton, kNoStep, 0.0f, false},
    {Guide::WinHelp, N, 2, &LocalData::GuidZhiYin, 0, kNoTarget, kNoStep, 0.0f, false},
    {Guide::LightningLesson, H, 0, &LocalData::GuidItemStep0, 0, kMiddleElf, kNoStep, 0.0f, true},
    {Guide::Wand, H, 0, &LocalData::GuidItemStep0, 1, kMiddleElf, kNoStep, 0.0f, false},
    {Guide::Rod, H, 0, &LocalData::GuidItemStep0, 2, kNoTarget, kNoStep, 0.0f, false},
    {Guide::Hammer, H, 10, &LocalData::GuidItemStep1, 0, kMiddleElf, kNoStep, 0.0f, true},
    {Guide::StepLesson, H, 20, &LocalData::GuidItemStep2, 0, kNoTarget, kNoStep, 0.0f, true},
    {Guide::StepPotion, H, 20, &LocalData::GuidHard3, 0, kNoTarget, kNoStep, 0.0f, false},
    {Guide::Fan, H, 30, &LocalData::GuidHard4, 0, kNoTarget, kNoStep, 0.0f, false},
    {Guide::MapHome, E, 2, &LocalData::GuidSelect0, 0, kNoTarget, kNoStep, 0.0f, false},
    {Guide::MapModeButton, N, 10, nullptr, 0, kNoTarget, kNoStep, 0.0f, false},
    {Guide::MapHardMode, H, 0, &LocalData::GuidSelect2, 0, kNoTarget, kNoStep, 0.0f, false},
};

// The progress field alone makes a row a tutorial step, so a new row that stores to
// guidCurrentStep joins the tutorial lookups.
constexpr bool IsTutorial(const GuideRow& row) { return row.flag == &LocalData::guidCurrentStep; }

bool ModeMatches(GuideMode mode, int curModel)
{
    // Only curModel 1 is hard; any other value counts as normal.
    return mode == GuideMode::Either || (mode == GuideMode::Hard) == (curModel == 1);
}

// The teaching levels of the teleports and kinds (normal mode): their units show aid hints, all of
// them or the one unit of a creation index.
struct AidLevelRow {
    int level;
    // Because 0 means every unit, a row can't single out index 0.
    int onlyIndex;   // 0: every unit
};
constexpr AidLevelRow kAidLevels[] = {{0, 0},  {10, 0}, {20, 0}, {30, 0}, {40, 3},  {50, 0},
                                      {60, 0}, {70, 0}, {80, 0}, {90, 5}, {100, 5}};

const AidLevelRow* AidRow(int level)
{
    const auto row = std::find_if(std::begin(kAidLevels), std::end(kAidLevels),
                                  [level](const AidLevelRow& r) { return r.level == level; });
    return row == std::end(kAidLevels) ? nullptr : row;
}

} // namespace

namespace Guides {

std::span<const GuideRow> Table() { return kGuides; }

const GuideRow& Row(Guide guide)
{
    // The result is dereferenced unchecked, so each Guide passed in must have a row.
    return *std::find_if(std::begin(kGuides), std::end(kGuides), [guide](const GuideRow& r) { return r.guide == guide; });
}

int Level(Guide guide) { return Row(guide).level; }

int Target(Guide guide) { return Row(guide).target; }

bool On(Guide guide, int mode, int level)
{
    const GuideRow& row = Row(guide);
    return row.level == level && ModeMatches(row.mode, mode);
}

bool Due(Guide guide)
{
    const GuideRow& row = Row(guide);
    // A row without a progress field, such as MapModeButton, is neither due nor passed.
    return row.flag && LocalData::GetInstance().*row.flag == row.step;
}

bool Passed(Guide guide)
{
    const GuideRow& row = Row(guide);
    return row.flag && LocalData::GetInstance().*row.flag > row.step;
}

void Pass(Guide guide)
{
    const GuideRow& row = Row(guide);
    // This assigns, so passing an earlier guide again moves shared progress back. Passing
    // LightningLesson stores 1, which makes Wand due.
    if (row.flag) LocalData::GetInstance().*row.flag = row.step + 1;
}

bool FirstPlayTutorial(int mode, int level, int maxOpenLevel)
{
    // Holds only on the newest opened level: level 1 needs maxOpenLevel 2.
    if (mode != 0 || maxOpenLevel != level + 1) return false;
    return std::any_of(std::begin(kGuides), std::end(kGuides),
                       [level](const GuideRow& r) { return IsTutorial(r) && r.level == level; });
}

int FirstTutorialStep(int level)
{
    // Table order decides, not the lowest number: level 1 runs 3, 4, 2 and so starts at 3. Keep
    // its rows in playing order.
    for (const GuideRow& r : kGuides)
        if (IsTutorial(r) && r.level == level) return r.step;
    return kNoStep;
}

const GuideRow* TutorialStep(int level, int step)
{
    for (const GuideRow& r : kGuides)
        if (IsTutorial(r) && r.level == level && r.step == step) return &r;
    return nullptr;
}

bool IsLaunchStep(int step) { return step != kNoStep && TutorialTarget(step) == kLaunchButton; }

// No level is needed: step 2 occurs on levels 0 and 1 but points at the launch button on both. A
// step number reused with another target would get the first row's.
int TutorialTarget(int step)
{
    for (const GuideRow& r : kGuides)
        if (IsTutorial(r) && r.step == step) return r.target;
    return kNoTarget;
}

bool QuickCountdowns(int level)
{
    // Mode isn't compared, though the rows with quick countdowns are all hard ones; the caller has
    // to know the mode. Once the guide is passed, the answer turns false.
    return std::any_of(std::begin(kGuides), std::end(kGuides),
                       [level](const GuideRow& r) { return r.quickCountdowns && r.level == level && Due(r.guide); });
}

bool AidLevel(int level) { return AidRow(level) != nullptr; }

bool ShowsAid(int level, int unitIndex)
{
    const AidLevelRow* row = AidRow(level);
    // On level 40 only unit 3 gets the aid; on level 10 every unit does.
    return row && (row->onlyIndex == 0 || row->onlyIndex == unitIndex);
}

} // namespace Guides
