#pragma once
#include <array>
#include <string>

#include "platform/Math.h"

// The fifteen pages of the level map as data: which background each page paints, where its ten
// level buttons, its page-end marker and its star display sit, how many footprints lead from each
// level to the next, where the chapter strip stands when the page is chosen, and where the page's
// all-perfect mark is drawn. Page p holds the levels 10p … 10p + 9.
class MapPages {
public:
    static constexpr int PageCount = 15;
    static constexpr int LevelsPerPage = 10;
    // Layout entries: 0 … 9 the level buttons (world), 10 the page-end marker (world), 11 … 13 the
    // local positions of the star display's requirement, count and star.
    static constexpr int MarkerEntry = 10;
    static constexpr int LayoutEntries = 14;

    static constexpr std::array<int, PageCount> backIndex{0, 0, 6, 6, 2, 4, 5, 5, 3, 3, 1, 7, 7, 7, 7};

    // Footprints from level 10p + i to the next level (i = 9: to the page-end marker).
    static constexpr std::array<std::array<int, LevelsPerPage>, PageCount> stepNum{{
        {3, 6, 4, 3, 3, 3, 2, 3, 3, 3}, {4, 3, 3, 2, 2, 4, 3, 2, 4, 3}, {3, 2, 3, 2, 3, 3, 4, 2, 3, 2},
        {3, 3, 3, 3, 3, 4, 3, 3, 3, 3}, {3, 4, 2, 5, 3, 5, 2, 3, 4, 3}, {3, 3, 3, 3, 3, 2, 3, 3, 2, 3},
        {3, 3, 3, 3, 3, 4, 3, 3, 4, 2}, {4, 4, 4, 3, 2, 5, 5, 2, 2, 2}, {3, 3, 3, 3, 3, 2, 3, 3, 3, 2},
        {3, 2, 2, 2, 3, 3, 4, 3, 3, 6}, {3, 3, 3, 3, 2, 3, 3, 3, 4, 2}, {3, 3, 3, 3, 2, 3, 3, 3, 4, 2},
        {3, 3, 3, 4, 3, 3, 3, 2, 2, 3}, {3, 3, 3, 4, 3, 3, 3, 3, 3, 3}, {2, 4, 3, 3, 4, 3, 3, 3, 3, 3}}};

    using Layout = std::array<cl::Vec3, LayoutEntries>;
    static const Layout& PageLayout(int page);

    // Total footprints of a page, from its first level to its page-end marker.
    static int StepCount(int page);

    // Local x of the chapter strip when the page is chosen; margin widens both ends on narrow screens.
    static float StripX(int page, float margin);
    // Local x of the strip with the chapters of the page and the next one either side of the
    // middle, as far as its ends allow.
    static float StripXBetween(int page, float margin);

    // Canvas position of the page's all-perfect mark.
    static cl::Vec2 ClearMark(int page);

    static bool IsPage(int page) { return page >= 0 && page < PageCount; }
};
