/*
 * Keeps the daily play in LocalData through three separate dates: the day played, the last day won
 * and the last day paid. StartPlay has to come before FinishPlay, which fills in the result that
 * StartPlay zeroed; the streak and the payment compare their own dates. Dates are compared either
 * as stored text or, where the day before matters, parsed back. The changes are made in memory,
 * with no save here.
 */
#include "daily/DailyRecord.h"

#include <algorithm>
#include <cstdio>

#include "store/LocalData.h"

bool DailyRecord::PlayedOn(const DailyDate& day) const { return data_.dailyDate == StoreDate(day); }

int DailyRecord::PageOn(const DailyDate& day, int frontierPage) const
{
    // The clamp keeps a stored page outside the range from reaching the board maker.
    return PlayedOn(day) ? std::clamp(data_.dailyPage, 0, DailyMaker::PageCount - 1) : frontierPage;
}

void DailyRecord::StartPlay(const DailyDate& day, int page)
{
    // The streak is left alone here. A play that never finishes still breaks it, because
    // dailyWonDate stays behind: won on the 2nd, left on the 3rd, it reads 0 on the 4th.
    data_.dailyDate = StoreDate(day);
    data_.dailyPage = std::clamp(page, 0, DailyMaker::PageCount - 1);
    data_.dailyWon = data_.dailyPerfect = 0;
    data_.dailyTaps = data_.dailySeconds = 0;
}

void DailyRecord::FinishPlay(const DailyDate& day, const Result& result)
{
    data_.dailyWon = result.won ? 1 : 0;
    data_.dailyPerfect = result.won && result.perfect ? 1 : 0;
    data_.dailyTaps = std::clamp(result.taps, 0, LocalData::kCountCeiling);
    data_.dailySeconds = std::clamp(result.seconds, 0, LocalData::kCountCeiling);
    if (!result.won) {
        data_.dailyStreak = 0;
        return;
    }
    const std::optional<DailyDate> last = FromStore(data_.dailyWonDate);
    // With a streak of 4 won on the 1st, a win on the 2nd gives 5 and a win on the 4th gives 1. A
    // second win on the same day changes nothing, and an unreadable date starts at 1.
    if (last && last->Next() == day) data_.dailyStreak = std::min(data_.dailyStreak + 1, LocalData::kCountCeiling);
    else if (!(last && *last == day)) data_.dailyStreak = 1;
    data_.dailyWonDate = StoreDate(day);
}

int DailyRecord::PayStars(const DailyDate& day, bool perfect)
{
    if (data_.dailyPaidDate == StoreDate(day)) return 0;
    data_.dailyPaidDate = StoreDate(day);
    const int stars = perfect ? PerfectStars : WinStars;
    data_.starNum = std::min(data_.starNum + stars, LocalData::kCountCeiling);
    return stars;
}

int DailyRecord::Streak(const DailyDate& day) const
{
    const std::optional<DailyDate> last = FromStore(data_.dailyWonDate);
    // Yesterday's win still counts, since today's play can extend it.
    if (!last || !(*last == day || last->Next() == day)) return 0;
    return data_.dailyStreak;
}

DailyRecord::Result DailyRecord::Counted() const
{
    return Result{data_.dailyWon == 1, data_.dailyPerfect == 1, data_.dailyTaps, data_.dailySeconds};
}

std::string DailyRecord::ShareLine(const DailyDate& day) const { return ShareLine(day, Counted(), Streak(day)); }

std::string DailyRecord::ShareLine(const DailyDate& day, const Result& result, int streak)
{
    const char* how = !result.won ? "not cleared after" : result.perfect ? "perfect in" : "cleared in";
    char line[160];
    std::snprintf(line, sizeof line, "Chainlight daily %s \u2014 %s %d %s, %d s, streak %d", day.Text().c_str(), how,
                  result.taps, result.taps == 1 ? "tap" : "taps", result.seconds, streak);
    return line;
}

std::string DailyRecord::StoreDate(const DailyDate& day)
{
    char text[16];
    // Fixed widths and clamps give ten characters, the length FromStore insists on, and let equal
    // days be compared as text.
    std::snprintf(text, sizeof text, "%04d:%02d:%02d", std::clamp(day.year, 0, 9999), std::clamp(day.month, 0, 99),
                  std::clamp(day.day, 0, 99));
    return text;
}

std::optional<DailyDate> DailyRecord::FromStore(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    char c1 = 0, c2 = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &y, &c1, &m, &c2, &d) != 5 || c1 != ':' ||
        c2 != ':' || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    return DailyDate{y, m, d};
}
