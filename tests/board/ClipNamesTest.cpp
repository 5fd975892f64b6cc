// Every clip name the game code plays is defined in the clip registry: a clip played by a name
// nobody defined animates nothing, silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/Clip.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = CHAINLIGHT_SOURCE_DIR;

// Clip names in the source: string literals on a line that calls a clip player (directly or by
// the game's restart/play helpers), and the literals of clip-name tables (`k…Clip[…] = {…}`).
std::set<std::string> ClipNamesIn(const fs::path& file)
{
    static const std::regex call(R"(\b(Play|Restart|PlayClip|PlayClipNoRewind|PlayAnimation|Rewind|IsPlaying|RestClip|FireClip)\s*\()");
    static const std::regex table(R"(constexpr\s+const\s+char\s*\*\s*k\w*Clip\w*\s*\[)");
    static const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_-]*)")re");
    std::set<std::string> names;
    std::ifstream in(file);
    std::string line;
    bool inTable = false;
    auto take = [&](const std::string& text) {
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    };
    while (std::getline(in, line)) {
        if (std::regex_search(line, table)) inTable = true;
        if (inTable) {
            take(line);
            if (line.find("};") != std::string::npos) inTable = false;
            continue;
        }
        std::smatch m;
        if (std::regex_search(line, m, call)) take(m.suffix().str());
    }
    return names;
}

}  // namespace

TEST(ClipNames, EveryClipTheGamePlaysIsDefined)
{
    cl::ClipRegistry registry;
    ASSERT_GT(registry.LoadFolder(kSource + "/assets/data/clips"), 0);
    int found = 0;
    // Every game library: what a new folder plays is checked without being listed here.
    for (const auto& entry : fs::recursive_directory_iterator(kSource + "/src")) {
        if (entry.path().extension() != ".cpp" || entry.path().string().find("/platform/") != std::string::npos) continue;
        for (const std::string& name : ClipNamesIn(entry.path())) {
            ++found;
            EXPECT_TRUE(registry.Has(name)) << "clip '" << name << "' played in " << entry.path().filename();
        }
    }
    // The scan itself must see the board's clips, or it proves nothing.
    EXPECT_GT(found, 40);
}

// The scan finds names however the call is written.
TEST(ClipNames, ScanSeesCallsAndTables)
{
    const fs::path file = fs::temp_directory_path() / "clipscan_sample.cpp";
    {
        std::ofstream out(file);
        out << "constexpr const char* kIdleClip[2] = {\n  \"Idle-A\",\n  \"Idle-B\"};\n"
               "PlayClip(ClipOf(effect), kind == 18 ? \"Core-On\" : \"Second-On\");\n"
               "clips->Play(\"Shake\");\n"
               "Invoke(\"ResetClick\", 0.1f, [this] { ResetClick(); });\n";
    }
    const std::set<std::string> names = ClipNamesIn(file);
    fs::remove(file);
    EXPECT_EQ(names, (std::set<std::string>{"Idle-A", "Idle-B", "Core-On", "Second-On", "Shake"}));
}
