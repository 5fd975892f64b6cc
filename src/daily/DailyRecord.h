#pragma once
#include <optional>
#include <string>

#include "board/generator/DailyBoard.h"

class LocalData;

// The daily board's part of the progress record: the day whose play counted (one a day, from its
// start: a run left or never finished counts as not won), its page and result, the days won in a
// row and the stars paid. It never touches the catalogue's progress.
class DailyRecord {
public:
    static constexpr int WinStars = 3;
    static constexpr int PerfectStars = 5;

    struct Result {
        bool won = false;
        bool perfect = false;
        int taps = 0;      // turns made, the undone ones included
        int seconds = 0;   // the run's time, whole seconds
    };

    explicit DailyRecord(LocalData& data) : data_(data) {}

    // The day's counted play has started.
    bool PlayedOn(const DailyDate& day) const;
    // The page whose board the day plays: the stored one once its play has started, else the
    // frontier's.
    int PageOn(const DailyDate& day, int frontierPage) const;
    // The day's counted play starts: it counts as not won until its end says otherwise.
    void StartPlay(const DailyDate& day, int page);
    // The counted play's result. A win adds a day to the streak when the last day won was the day
    // before (else the streak starts at 1); a loss ends it.
    void FinishPlay(const DailyDate& day, const Result& result);
    // A win on a day whose stars are still to pay: 3 stars, 5 for a perfect clear, added to the
    // stars owned; the stars added (0 when the day's were paid).
    int PayStars(const DailyDate& day, bool perfect);
    // The days won in a row that still stand on `day` (the last one won is that day or the day
    // before).
    int Streak(const DailyDate& day) const;
    // The counted play's result as stored.
    Result Counted() const;
    // The line a player shares about a day's counted play.
    std::string ShareLine(const DailyDate& day) const;
    // "Chainlight daily 2027-01-02 — perfect in 7 taps, 41 s, streak 5"; a win that is not
    // perfect is "cleared in …", a loss "not cleared after …".
    static std::string ShareLine(const DailyDate& day, const Result& result, int streak);

    // A date as the store keeps it ("2027:01:02"), and back (nothing for a text of another form).
    static std::string StoreDate(const DailyDate& day);
    static std::optional<DailyDate> FromStore(const std::string& text);

private:
    LocalData& data_;
};
