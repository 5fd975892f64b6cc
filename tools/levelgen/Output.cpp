#include "Output.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

std::string GridText(const LevelGrid& g)
{
    std::ostringstream o;
    o << "{{";
    for (std::size_t l = 0; l < g.size(); ++l) {
        o << (l ? ", {" : "{");
        for (std::size_t r = 0; r < g[l].size(); ++r) o << (r ? ", " : "") << g[l][r];
        o << "}";
    }
    o << "}}";
    return o.str();
}

std::string GridJson(const LevelGrid& g)
{
    std::ostringstream o;
    o << "[";
    for (std::size_t l = 0; l < g.size(); ++l) {
        o << (l ? ", [" : "[");
        for (std::size_t r = 0; r < g[l].size(); ++r) o << (r ? ", " : "") << g[l][r];
        o << "]";
    }
    o << "]";
    return o.str();
}

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

std::string TablesSource(const Catalogue& cat)
{
    std::ostringstream o;
    o << "// Level tables written by tools/levelgen (levelgen generate --seed " << cat.seed
      << "). Do not edit: regenerate.\n";
    o << "#include \"board/levels/LevelTables.h\"\n\nnamespace LevelTables {\n\n";
    o << "const std::uint64_t seed = " << cat.seed << "u;\n\n";
    o << "const std::array<LevelGrid, kLevels> normalGrids{{\n";
    for (const Level& l : cat.normal) o << "    " << GridText(l.grid) << ",\n";
    o << "}};\n\nconst std::array<LevelGrid, kLevels> hardGrids{{\n";
    for (const Level& l : cat.hard) o << "    " << GridText(l.grid) << ",\n";
    o << "}};\n\nconst std::array<LevelGrid, kLevels - 1> winIndexGrids{{\n";
    for (int L = 0; L + 1 < kLevelCount; ++L) o << "    " << GridText(cat.normal[static_cast<std::size_t>(L)].winIndex) << ",\n";
    o << "}};\n\nconst std::array<int, kLevels> firstLine{{";
    for (int L = 0; L < kLevelCount; ++L) o << (L % 30 ? " " : "\n    ") << cat.normal[static_cast<std::size_t>(L)].firstLine << ",";
    o << "\n}};\n\nconst std::array<int, kLevels> background{{";
    for (int L = 0; L < kLevelCount; ++L) o << (L % 30 ? " " : "\n    ") << cat.background[static_cast<std::size_t>(L)] << ",";
    o << "\n}};\n\n";
    // Levels 10, 30, 40, 60 and 80 have no win array of their own: the lookup gives them {2}.
    std::ostringstream data;
    int offset = 0;
    o << "const std::array<int, kLevels + 1> winOffset{{";
    for (int L = 0; L < kLevelCount; ++L) {
        o << (L % 20 ? " " : "\n    ") << offset << ",";
        if (L == 10 || L == 30 || L == 40 || L == 60 || L == 80) continue;
        for (int v : cat.normal[static_cast<std::size_t>(L)].winArray) {
            data << (offset % 24 ? " " : "\n    ") << v << ",";
            ++offset;
        }
    }
    o << " " << offset << ",\n}};\n\n";
    o << "const int winData[] = {" << data.str() << "\n};\n";
    o << "const int winDataSize = static_cast<int>(sizeof(winData) / sizeof(winData[0]));\n\n";
    o << "}  // namespace LevelTables\n";
    return o.str();
}

std::string CatalogueJson(const Catalogue& cat)
{
    std::ostringstream o;
    o << "{\n  \"seed\": " << cat.seed << ",\n";
    for (int mode = 0; mode < 2; ++mode) {
        const auto& levels = mode ? cat.hard : cat.normal;
        o << "  \"" << (mode ? "hard" : "normal") << "\": [\n";
        for (int L = 0; L < kLevelCount; ++L) {
            const Level& l = levels[static_cast<std::size_t>(L)];
            const LevelFigures& f = l.fig;
            o << "    {\"level\": " << L << ", \"grid\": " << GridJson(l.grid);
            if (!mode) {
                o << ", \"winIndex\": " << GridJson(l.winIndex) << ", \"winArray\": [";
                for (std::size_t i = 0; i < l.winArray.size(); ++i) o << (i ? ", " : "") << l.winArray[i];
                o << "]";
            }
            o << ", \"firstLine\": " << l.firstLine << ", \"background\": " << cat.background[static_cast<std::size_t>(L)];
            o << ", \"solver\": {\"solvable\": " << (f.solvable ? "true" : "false")
              << ", \"perfect\": " << (f.perfect ? "true" : "false") << ", \"counted\": " << f.counted
              << ", \"mechanisms\": " << f.mechanisms << ", \"nodes\": " << f.nodes;
            if (!mode) {
                o << ", \"minTaps\": " << f.minTaps << ", \"hintPerfect\": " << (f.hintPerfect ? "true" : "false")
                  << ", \"launchAloneWins\": " << (f.launchAloneWins ? "true" : "false");
            } else {
                o << ", \"scrambles\": " << f.samples << ", \"meanTaps\": " << Num(f.meanTaps)
                  << ", \"maxTaps\": " << f.maxTaps << ", \"budget\": " << f.budget
                  << ", \"stepLimitPage\": " << (HardPageHasStepLimit(L) ? "true" : "false")
                  << ", \"shareBudget\": " << Num(f.sharePlain) << ", \"shareBudgetPlus5\": " << Num(f.sharePlus5)
                  << ", \"shareBudgetPlus10\": " << Num(f.sharePlus10) << ", \"undoBoundPlus5\": " << Num(f.boundPlus5)
                  << ", \"undoBoundPlus10\": " << Num(f.boundPlus10);
            }
            o << "}}" << (L + 1 < kLevelCount ? "," : "") << "\n";
        }
        o << "  ]" << (mode ? "" : ",") << "\n";
    }
    o << "}\n";
    return o.str();
}

namespace {

const char* KindColour(const DecodedCell& d)
{
    if (d.teleportColour) {
        static const char* tele[] = {"#888", "#3b7bff", "#ff4040", "#30c050", "#b050e0"};
        return tele[d.teleportColour];
    }
    if (d.createID == 0) return "#555";
    switch (d.kind) {
    case kKindCore: return "#ffd000";
    case kKindSecondary: return "#ff9a30";
    case kKindLauncher: return "#ff50c0";
    default: break;
    }
    static const char* k[] = {"#555", "#9fd8ff", "#7fc4f0", "#a0f0c0", "#70d8a0", "#e0e0a0", "#c8c870",
                              "#f0b0b0", "#e09090", "#d0a0f0", "#b080e0", "#a0e0e0", "#70c0c0",
                              "#f0c0e0", "#d090c0", "#ffffff"};
    return d.kind >= 1 && d.kind <= 15 ? k[d.kind] : "#333";
}

void Thumb(std::ostringstream& o, const LevelGrid& g, int first, double x, double y, double cell)
{
    o << "<rect x='" << x << "' y='" << y << "' width='" << cell * 5 << "' height='" << cell * 7
      << "' fill='#1a1f2e' stroke='#445'/>\n";
    for (int l = 0; l < 7; ++l)
        for (int r = 0; r < 5; ++r) {
            const DecodedCell d = DecodeCell(g[static_cast<std::size_t>(l)][static_cast<std::size_t>(r)]);
            if (!d.hasUnit || (d.createID == 0)) continue;
            const double cx = x + r * cell + cell / 2, cy = y + l * cell + cell / 2;
            o << "<circle cx='" << cx << "' cy='" << cy << "' r='" << cell * 0.4 << "' fill='" << KindColour(d) << "'"
              << (d.locked ? " stroke='#fff' stroke-width='1.5'" : "") << "/>\n";
            if (l == first && r == 2)
                o << "<circle cx='" << cx << "' cy='" << cy << "' r='" << cell * 0.15 << "' fill='#000'/>\n";
        }
}

}  // namespace

std::string ReportSvg(const Catalogue& cat)
{
    const double W = 1500;
    const double chartH = 260, chartTop = 60;
    const double thumbCell = 6, thumbW = thumbCell * 5 + 6, thumbH = thumbCell * 7 + 6;
    const double sheetTop = chartTop + 2 * (chartH + 70) + 20;
    const double H = sheetTop + 15 * (thumbH + 18) + 60;
    std::ostringstream o;
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << W << "' height='" << H << "' font-family='sans-serif'>\n";
    o << "<rect width='100%' height='100%' fill='#0e1220'/>\n";
    o << "<text x='20' y='32' fill='#fff' font-size='22'>Level catalogue, seed " << cat.seed << "</text>\n";
    for (int mode = 0; mode < 2; ++mode) {
        const auto& levels = mode ? cat.hard : cat.normal;
        const double top = chartTop + mode * (chartH + 70);
        const double left = 60, width = W - 100;
        double maxV = 1;
        for (const Level& l : levels) maxV = std::max({maxV, static_cast<double>(l.fig.minTaps), static_cast<double>(l.fig.counted)});
        o << "<text x='" << left << "' y='" << top - 8 << "' fill='#ccc' font-size='16'>"
          << (mode ? "Hard mode: mean taps over scrambles (red), counted units (blue), mechanisms (green)"
                   : "Normal mode: minimum taps (red), counted units (blue), mechanisms (green)")
          << "</text>\n";
        o << "<rect x='" << left << "' y='" << top << "' width='" << width << "' height='" << chartH
          << "' fill='none' stroke='#556'/>\n";
        for (int p = 0; p <= 15; ++p) {
            const double x = left + width * p * 10 / 150.0;
            o << "<line x1='" << x << "' y1='" << top << "' x2='" << x << "' y2='" << top + chartH
              << "' stroke='#334'/>\n";
            if (p < 15)
                o << "<text x='" << x + 4 << "' y='" << top + chartH + 16 << "' fill='#889' font-size='12'>p" << p + 1
                  << "</text>\n";
        }
        for (int v = 0; v <= maxV; v += 5)
            o << "<text x='" << left - 28 << "' y='" << top + chartH - chartH * v / maxV + 4
              << "' fill='#889' font-size='11'>" << v << "</text>\n";
        auto series = [&](auto get, const char* colour) {
            o << "<polyline fill='none' stroke='" << colour << "' stroke-width='2' points='";
            for (int L = 0; L < kLevelCount; ++L) {
                const double x = left + width * (L + 0.5) / 150.0;
                const double y = top + chartH - chartH * get(levels[static_cast<std::size_t>(L)]) / maxV;
                o << x << "," << y << " ";
            }
            o << "'/>\n";
        };
        series([mode](const Level& l) { return mode == 0 ? double(l.fig.minTaps) : l.fig.meanTaps; }, "#ff6060");
        series([](const Level& l) { return double(l.fig.counted); }, "#60a0ff");
        series([](const Level& l) { return double(l.fig.mechanisms); }, "#60e080");
    }
    o << "<text x='20' y='" << sheetTop - 4 << "' fill='#ccc' font-size='16'>Board thumbnails, one row per map page "
      << "(left: normal, right: hard; black dot = first unit, white ring = locked)</text>\n";
    for (int mode = 0; mode < 2; ++mode) {
        const auto& levels = mode ? cat.hard : cat.normal;
        const double left = 60 + mode * (10 * (thumbW + 4) + 80);
        for (int L = 0; L < kLevelCount; ++L) {
            const int page = L / 10, pos = L % 10;
            const double x = left + pos * (thumbW + 4);
            const double y = sheetTop + 10 + page * (thumbH + 18);
            if (pos == 0 && mode == 0)
                o << "<text x='20' y='" << y + thumbH / 2 << "' fill='#889' font-size='12'>p" << page + 1 << "</text>\n";
            Thumb(o, levels[static_cast<std::size_t>(L)].grid, levels[static_cast<std::size_t>(L)].firstLine, x, y, thumbCell);
        }
    }
    o << "</svg>\n";
    return o.str();
}
