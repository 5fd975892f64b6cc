// Prints the digests of daily boards as the native build makes them, one line a board:
//   daily YEAR MONTH DAY PAGE DIGEST
// The browser test asks the page for the same boards and compares. Days across years, leap days
// and every page.
#include <cstdio>

#include "board/generator/DailyBoard.h"

int main() {
    DailyDate day{2027, 1, 2};
    for (int page = 0; page < DailyMaker::PageCount; ++page, day = day.Next())
        std::printf("daily %d %d %d %d %s\n", day.year, day.month, day.day, page, DailyDigest(day, page).c_str());
    const DailyDate more[] = {{2028, 2, 29}, {2031, 12, 31}, {2036, 7, 14}};
    for (const DailyDate& d : more)
        std::printf("daily %d %d %d %d %s\n", d.year, d.month, d.day, 12, DailyDigest(d, 12).c_str());
    return 0;
}
