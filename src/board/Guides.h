#pragma once
#include <span>

class LocalData;

// Every guide of the game in one table: where it appears (mode and level index), the stored value
// that records how far the player has come with it, the value that value has while the guide is
// due, the board position it points at or acts on, and for the steps of the first-play tutorial
// the tap that moves it on. The board, the hazards and the level map ask the table; no other code
// names the level of a guide.
enum class Guide {
    // The first-play tutorial of levels 1 and 2: its steps, kept in guidCurrentStep.
    TutorialTurn,        // level 1: turn the elf below the core
    TutorialLaunch,      // level 1: launch
    TutorialStone,       // level 2: the stone that cannot fire
    TutorialOtherWay,    // level 2: another way to reach the target
    TutorialLaunchAgain, // level 2: launch
    // Level 3: the win-help button.
    WinHelp,
    // Hard mode meets each hazard once, with the item that answers it.
    LightningLesson,     // level 1: the first strike comes at once, onto the middle elf
    Wand,                // level 1: the struck elf repaired with the magic wand
    Rod,                 // level 1: the lightning rod; afterwards the level has no lightning
    Hammer,              // level 11: the first stone comes at once, and the hammer smashes it
    StepLesson,          // level 21: the first countdowns come at once
    StepPotion,          // level 21: the step potion at the first turn spent
    Fan,                 // level 31: the fan blows the fog away
    // The level map.
    MapHome,             // level 2 won: the home opens
    MapModeButton,       // level 11 open: the mode switch sparkles
    MapHardMode,         // the first switch to hard mode, on hard level 1
};

enum class GuideMode { Normal, Hard, Either };

struct GuideRow {
    Guide guide;
    GuideMode mode;
    int level;                 // level index
    int LocalData::*flag;      // the stored progress (nullptr: none)
    int step;                  // the stored value while the guide is due
    int target;                // board position pointed at or acted on, or one of the marks below
    int nextStep;              // tutorial: a tap on the target shows this step ...
    float nextDelay;           // ... this many seconds later
    bool quickCountdowns;      // hard mode: the run's countdowns start at 3 s while the guide is due
};

namespace Guides {

inline constexpr int kNoTarget = -1;
inline constexpr int kLaunchButton = -2;   // a tutorial step that points at the launch button
inline constexpr int kNoStep = -1;

std::span<const GuideRow> Table();
const GuideRow& Row(Guide guide);
int Level(Guide guide);
int Target(Guide guide);

// The guide belongs to a run of this mode (GameController::curModel) and level.
bool On(Guide guide, int mode, int level);
// Its stored value stands at its step.
bool Due(Guide guide);
// Its stored value has gone past its step (the lesson is over).
bool Passed(Guide guide);
// Raises its stored value past its step.
void Pass(Guide guide);

// --- the first-play tutorial ---
// Levels 1 and 2 played in normal mode while they are the newest level open.
bool FirstPlayTutorial(int mode, int level, int maxOpenLevel);
// The step a tutorial level opens with.
int FirstTutorialStep(int level);
// The step `step` on a tutorial level (nullptr when the level has no such step).
const GuideRow* TutorialStep(int level, int step);
// A step that points at the launch button: the launch is free.
bool IsLaunchStep(int step);
// Where step `step` points: a board position or kLaunchButton (the first row of that step).
int TutorialTarget(int step);

// Hard mode: a run of this level whose countdowns start at 3 s.
bool QuickCountdowns(int level);

// The aid hints of the teaching levels (normal mode): the levels that show them, and whether the
// unit of a creation index shows them there.
bool AidLevel(int level);
bool ShowsAid(int level, int unitIndex);

} // namespace Guides
