/*
 * Runs the daily board from its map button through the panel and the run back to the map. While
 * the map is up, Update builds the day's board in small slices and keeps the button and open panel
 * current. ClickPlay fixes the board and whether the play counts, then OpenBoard saves the map's
 * mode and level and hands the board to the game. The game reports back through RunDecided or
 * RunLeft, and both paths restore what OpenBoard saved. Results live in the record over LocalData,
 * while the last run is held here only for the panel.
 */
#include "daily/DailyChallenge.h"

#include <algorithm>
#include <utility>

#include "board/Game.h"
#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "daily/DailyPanel.h"
#include "levelmap/SelectLevel.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

void SetText(cl::Node& node, const std::string& text)
{
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

std::string Taps(int taps) { return std::to_string(taps) + (taps == 1 ? " tap" : " taps"); }

std::string ResultText(const DailyRecord::Result& r)
{
    // A lost run reads "Not cleared" whatever its perfect flag says. A win with 12 taps in 95
    // seconds gives "Cleared · 12 taps · 95 s".
    const char* how = !r.won ? "Not cleared" : r.perfect ? "Perfect clear" : "Cleared";
    return std::string(how) + " \u00b7 " + Taps(r.taps) + " \u00b7 " + std::to_string(r.seconds) + " s";
}

} // namespace

void DailyChallenge::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("DailyChallenge");
    // The references have different types, so they are held as untyped pointers to be checked in
    // one loop.
    const std::pair<const void*, const char*> refs[] = {
        {ui, "ui"}, {game, "game"}, {map, "map"}, {panel, "panel"}, {button, "button"}, {buttonStreak, "buttonStreak"},
        {textButtonStreak, "textButtonStreak"}, {buttonDone, "buttonDone"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
}

// Built anew on each call over the one LocalData instance, so no copy is kept here that could go
// stale.
DailyRecord DailyChallenge::Record() const { return DailyRecord(LocalData::GetInstance()); }

bool DailyChallenge::Unlocked() const { return LocalData::GetInstance().maxOpenLevel >= UnlockLevel; }

DailyDate DailyChallenge::Today() const
{
    const cl::Clock* clock = GetServices().clock;
    // Without a clock the day is a default-made date.
    if (!clock) return {};
    const cl::LocalDateTime now = clock->Now();
    return {now.year, now.month, now.day};
}

int DailyChallenge::Page(const DailyDate& day) const
{
    // Ten levels make a page: maxOpenLevel 10 gives 9 / 10 = 0, 11 gives 1 and 37 gives 3. The
    // clamp keeps later levels on the last page; the record then settles the page for the day.
    const int frontier = std::clamp((LocalData::GetInstance().maxOpenLevel - 1) / 10, 0, DailyMaker::PageCount - 1);
    return Record().PageOn(day, frontier);
}

// Gives the finished board only if it matches today's date and page, so yesterday's board stops
// counting once the date changes. The pointer leads into board_ and holds only until KeepMaking
// replaces it.
const DailyBoard* DailyChallenge::Board() const
{
    const DailyDate day = Today();
    return board_ && board_->date == day && board_->page == Page(day) ? &*board_ : nullptr;
}

std::string DailyChallenge::ShareLine() const { return Record().ShareLine(Today()); }

// ---------------------------------------------------------------- every frame

void DailyChallenge::Update(float dt)
{
    (void)dt;
    const bool unlocked = Unlocked();
    if (button->ActiveSelf() != unlocked) button->SetActive(unlocked);
    // During a run neither the board nor the button and panel are touched.
    if (!unlocked || inRun_) return;
    const DailyDate day = Today();
    // The board is made while the map is up, so that it is ready when asked for.
    if (map->GetNode().ActiveInHierarchy()) KeepMaking(day, Page(day));
    RefreshButton(day);
    // Shown again each frame, so an open panel moves from Making to Ready by itself when the board
    // is finished.
    if (panel->IsOpen()) panel->Show(PanelView(day));
}

void DailyChallenge::KeepMaking(const DailyDate& day, int page)
{
    if (board_ && board_->date == day && board_->page == page) return;
    // An unfinished maker for the same day and page carries on from the last frame; one for
    // another day or page is dropped and begun afresh.
    if (!maker_ || !(maker_->Board().date == day && maker_->Board().page == page)) maker_.emplace(day, page);
    // The budget counts nodes from this frame's start, not from the maker's beginning, which
    // spreads a long search over many frames.
    const long start = maker_->Board().nodes;
    while (!maker_->Done() && maker_->Board().nodes - start < FrameNodes) maker_->Step();
    if (!maker_->Done()) return;
    // Copied out before the reset destroys the maker that holds it.
    board_ = maker_->Board();
    maker_.reset();
}

void DailyChallenge::RefreshButton(const DailyDate& day)
{
    const int streak = Record().Streak(day);
    // Changes the nodes only when the streak differs from the one last shown; a streak of 0 hides
    // the badge.
    if (streak != shownStreak_) {
        shownStreak_ = streak;
        buttonStreak->SetActive(streak > 0);
        SetText(*textButtonStreak, std::to_string(streak));
    }
    const bool done = Record().PlayedOn(day);
    if (buttonDone->ActiveSelf() != done) buttonDone->SetActive(done);
}

DailyPanel::View DailyChallenge::PanelView(const DailyDate& day) const
{
    const DailyRecord record = Record();
    const int page = Page(day);
    DailyPanel::View v;
    v.day = day.Text() + " \u00b7 Chapter " + std::to_string(page + 1);
    v.streak = record.Streak(day);
    // Tested first, so a day already played also shows Making until its board is there, as
    // practice needs the board too.
    if (!Board()) {
        v.stage = DailyPanel::Stage::Making;
        v.note = "Growing today's board...";
        return v;
    }
    if (!record.PlayedOn(day)) {
        v.stage = DailyPanel::Stage::Ready;
        v.note = "Free to play. The first play of the day counts:\nwin +3, perfect +5";
        return v;
    }
    v.stage = DailyPanel::Stage::Played;
    // The counted result comes from the record, so a practice run shows up only in the note and
    // never replaces it.
    v.result = ResultText(record.Counted());
    v.share = record.ShareLine(day);
    if (lastRun_ && lastPractice_) v.note = "Practice: " + ResultText(*lastRun_);
    else v.note = "A new board comes tomorrow";
    // Appended, not "+" + to_string: GCC 12's optimiser warns falsely of an overlapping copy there.
    if (lastRun_ && lastStars_ > 0) v.stars.append("+").append(std::to_string(lastStars_));
    return v;
}

// ---------------------------------------------------------------- buttons

void DailyChallenge::ClickButton()
{
    if (!Unlocked() || !map->TakesButtonTaps() || !map->CanClick()) return;
    Tweens().Punch(*button, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    // Opening from the button forgets the last run, so its practice note and stars appear only on
    // the return from that run.
    lastRun_.reset();
    lastStars_ = 0;
    panel->Open();
    panel->Show(PanelView(Today()));
}

void DailyChallenge::ClickPlay()
{
    // A pending OpenBoard blocks a second tap, which would otherwise find the day already started
    // and could turn the counted play into practice.
    if (!panel->IsOpen() || ui->CurrentStep() != UIStep::SelectLevel || IsInvoking("OpenBoard")) return;
    const DailyBoard* board = Board();
    if (!board) return;
    const DailyDate day = Today();
    DailyRecord record = Record();
    practice_ = record.PlayedOn(day);
    if (!practice_) {
        record.StartPlay(day, board->page);
        // Saved before the run opens, so the started play is kept even if the game is closed
        // halfway.
        LocalData::GetInstance().SaveLocalData();
    }
    // A copy of its own, because a run begun just before midnight must still be booked on the day
    // it started, whatever board_ holds by then.
    runBoard_ = *board;
    Tweens().Punch(*panel->btnPlay, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundBtnStart);
    ui->ShowCloud(StartHold);
    Invoke("OpenBoard", StartSwap, [this] { OpenBoard(); });
}

void DailyChallenge::OpenBoard()
{
    GameController& gc = GameController::GetInstance();
    // Taken before the next lines overwrite both values; RestoreMapState depends on it.
    mapState_ = {gc.curModel, gc.currentLevel};
    gc.curModel = 0;
    gc.currentLevel = runBoard_->planLevel;
    gc.playPage = map->CurrentPage();
    // Passing this object makes the game report the end here, through RunDecided or RunLeft.
    game->PlayOwnRun(runBoard_->level.grid, runBoard_->level.winIndex, *this);
    panel->Close();
    inRun_ = true;
    ui->ShowOrHideUI(UIStep::SelectLevel, false);
    ui->ShowOrHideUI(UIStep::Game, true);
}

void DailyChallenge::ClickCopy()
{
    if (!panel->IsOpen() || !Record().PlayedOn(Today())) return;
    Tweens().Punch(*panel->btnCopy, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    if (cl::Host* host = GetServices().host) host->CopyText(ShareLine());
    panel->ShowCopied();
}

void DailyChallenge::ClickClose()
{
    // Refused while OpenBoard is pending, since the run would open anyway; OpenBoard closes the
    // panel itself.
    if (!panel->IsOpen() || IsInvoking("OpenBoard")) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    panel->Close();
}

// ---------------------------------------------------------------- the run's end

std::string DailyChallenge::RunTitle() const { return "Daily board"; }

void DailyChallenge::RunDecided(bool won)
{
    const GameController& gc = GameController::GetInstance();
    DailyRecord::Result result;
    result.won = won;
    // Perfect needs a win with every sign destroyed: 40 of 40 qualifies, 39 of 40 is a plain win.
    result.perfect = won && gc.gameDestroySignNum == gc.gameTotalSignNum;
    result.taps = gc.clickRight;
    // The cast drops the fraction, so 95.9 seconds count as 95.
    result.seconds = static_cast<int>(game->GameTime());
    if (won) AudioManager::PlayEffect(result.perfect ? AudioManager::SoundGameWinBest : AudioManager::SoundGameWin);
    DailyRecord record = Record();
    const DailyDate day = runBoard_->date;
    if (!practice_) record.FinishPlay(day, result);
    // A practice win also asks the record for stars; a lost run gets 0 without asking.
    lastStars_ = won ? record.PayStars(day, result.perfect) : 0;
    LocalData::GetInstance().SaveLocalData();
    lastRun_ = result;
    lastPractice_ = practice_;
    inRun_ = false;
    ui->ShowCloud(BackSwap);
    Invoke("BackToMap", BackSwap, [this] { BackToMap(); });
}

void DailyChallenge::BackToMap()
{
    // The mode and level are put back before the map is shown, so it does not come up with the
    // run's values.
    RestoreMapState();
    ui->ShowOrHideUI(UIStep::Game, false);
    ui->ShowOrHideUI(UIStep::SelectLevel, true);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusic(AudioManager::MusicUI);
    panel->Open();
    panel->Show(PanelView(Today()));
}

void DailyChallenge::RunLeft()
{
    // Left through the pause panel: a counted play ends not won, with what it had made. The map is
    // already up; it is shown again in the mode it had.
    const GameController& gc = GameController::GetInstance();
    if (!practice_) {
        DailyRecord record = Record();
        record.FinishPlay(runBoard_->date, {false, false, gc.clickRight, static_cast<int>(game->GameTime())});
        LocalData::GetInstance().SaveLocalData();
    }
    inRun_ = false;
    // Read before the restore. Runs use mode 0, so only a map that was in another mode is set up
    // again, and only once its own mode is back.
    const bool modeChanged = mapState_.model != 0;
    RestoreMapState();
    if (modeChanged) map->InitData(0);
}

// The map comes back in the mode and on the level it had (and on the page the run started from).
void DailyChallenge::RestoreMapState()
{
    GameController& gc = GameController::GetInstance();
    gc.curModel = mapState_.model;
    gc.currentLevel = mapState_.level;
}
