#pragma once
#include <optional>
#include <string>

#include "board/RunOwner.h"
#include "board/generator/DailyBoard.h"
#include "daily/DailyPanel.h"
#include "daily/DailyRecord.h"
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class Game;
class SelectLevel;
class UIManager;

// The daily board as the game offers it: from the map's button (once the first three levels are
// won) its panel opens; the day's board is made while the map shows, a few thousand solver nodes a
// frame, from the local date and the page of the frontier (the page stays the day's once its
// play has started). Play opens it on the board for free (no energy); the first play of a day
// counts from its start for the day's result and the streak; a win pays stars once a day (3, 5 for
// a perfect clear). Nothing of it reaches the catalogue's progress: no results panel, no level,
// wisdom or perfect mark. After the run the panel shows the result and the line to share.
class DailyChallenge : public cl::Behaviour, public RunOwner {
public:
    // Solver nodes spent making the board in one frame (about 2 ms of a desktop core): the board
    // is made over a few frames, the same on every machine and in every replay.
    static constexpr long FrameNodes = 3000;
    // The daily board opens with the fourth level: the first three teach the board and its help.
    static constexpr int UnlockLevel = 4;
    static constexpr float StartHold = 1.5f;   // the cloud's hold while the board is built
    static constexpr float StartSwap = 1.0f;
    static constexpr float BackSwap = 1.0f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* ui = nullptr;
    Game* game = nullptr;
    SelectLevel* map = nullptr;
    DailyPanel* panel = nullptr;
    cl::Node* button = nullptr;        // on the map
    cl::Node* buttonStreak = nullptr;  // the streak's badge on the button, and its number
    cl::Node* textButtonStreak = nullptr;
    cl::Node* buttonDone = nullptr;    // the day's play is done

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    // --- buttons ---
    void ClickButton();
    void ClickPlay();
    void ClickCopy();
    void ClickClose();
    // --- delayed stages ---
    void OpenBoard();
    void BackToMap();

    // --- RunOwner ---
    std::string RunTitle() const override;
    void RunDecided(bool won) override;
    void RunLeft() override;

    // --- read back ---
    bool Unlocked() const;
    DailyDate Today() const;
    // The page whose board the day plays.
    int Page(const DailyDate& day) const;
    // Today's board, once made (null before).
    const DailyBoard* Board() const;
    std::string ShareLine() const;
    bool InRun() const { return inRun_; }

private:
    void KeepMaking(const DailyDate& day, int page);
    void RefreshButton(const DailyDate& day);
    DailyPanel::View PanelView(const DailyDate& day) const;
    DailyRecord Record() const;
    void RestoreMapState();

    std::optional<DailyMaker> maker_;
    std::optional<DailyBoard> board_;
    // The run: its board and day, whether the day's play had counted already, and what the map
    // had in the run state before it.
    std::optional<DailyBoard> runBoard_;
    bool inRun_ = false;
    bool practice_ = false;
    struct MapState {
        int model = 0, level = 0;
    } mapState_;
    // The last run, as the panel shows it after the run.
    std::optional<DailyRecord::Result> lastRun_;
    bool lastPractice_ = false;
    int lastStars_ = 0;
    int shownStreak_ = -1;
};
