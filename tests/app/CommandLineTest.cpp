/*
 * Checks how command-line words become options, an exit or a refusal. The tests hand a word list
 * to CommandLine::Parse and read the action, options, notes, message and exit status it returns;
 * no window or process is started. Longer argument lines are written as one string and cut by
 * Split. No state is shared, so the tests can run in any order, but the one on the README reads
 * that file from the source folder fixed at compile time and needs it there at run time.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reading with >> skips runs of white space, so an empty line gives an empty list and no word is
// ever empty. There is no quoting: an argument that is empty or holds a space has to be given to
// Parse as a list.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(CommandLine, GoodArgumentsGiveTheirOptions) {
    {
        // The list holds the arguments alone, without the program's name in front; a stray word
        // such as "extra" is refused below.
        const auto r = CommandLine::Parse({});
        ASSERT_EQ(r.action, CommandLineResult::Action::Run);
        EXPECT_EQ(r.options.width, 540);
        EXPECT_EQ(r.options.height, 960);
        // The seed and the quit time are tested for being unset, not for a number. They are
        // dereferenced further down only where the arguments gave them.
        EXPECT_FALSE(r.options.seed);
        EXPECT_FALSE(r.options.quitAfter);
        EXPECT_TRUE(r.options.adverts);
        EXPECT_FALSE(r.options.keys);
    }
    for (const char* ads : {"off", "on"}) {
        const auto r = CommandLine::Parse({"--ads", ads, "--keys"});
        ASSERT_EQ(r.action, CommandLineResult::Action::Run) << r.message;
        // "on" is also the default, so only "off" proves that the value is read. The std::string
        // makes == compare the text; two char pointers would compare addresses.
        EXPECT_EQ(r.options.adverts, std::string(ads) == "on");
        EXPECT_TRUE(r.options.keys);
    }
    {
        const auto r = CommandLine::Parse(Split(
            "--data-dir /tmp/d --assets /tmp/a --seed 18446744073709551615 --mute --fullscreen --size 720x1280 "
            "--record rec.txt --quit-after 4.5"));
        ASSERT_EQ(r.action, CommandLineResult::Action::Run) << r.message;
        const AppOptions& o = r.options;
        EXPECT_EQ(o.dataDir, "/tmp/d");
        EXPECT_EQ(o.assetsDir, "/tmp/a");
        // 2^64 - 1 needs all 64 bits: a detour through a double would round it up to 2^64, and a
        // signed 64-bit type cannot hold it.
        EXPECT_EQ(*o.seed, 18446744073709551615ull);
        EXPECT_TRUE(o.mute);
        EXPECT_TRUE(o.fullscreen);
        EXPECT_EQ(o.width, 720);
        EXPECT_EQ(o.height, 1280);
        EXPECT_EQ(o.recordFile, "rec.txt");
        EXPECT_DOUBLE_EQ(*o.quitAfter, 4.5);
    }
    {
        const auto r = CommandLine::Parse(Split("--replay in.txt --capture /tmp/c --capture-at 4,0.5,2"));
        ASSERT_EQ(r.action, CommandLineResult::Action::Run) << r.message;
        EXPECT_EQ(r.options.replayFile, "in.txt");
        EXPECT_EQ(r.options.captureDir, "/tmp/c");
        // Given as 4, 0.5, 2. Exact comparison works because all three have exact binary forms.
        EXPECT_EQ(r.options.captureAt, (std::vector<double>{0.5, 2, 4}));  // sorted
    }
    {
        // 149 is the highest level accepted, as 150 is in the refusal table, and --hard passes
        // only because --level is there too.
        const auto r = CommandLine::Parse(Split("--capture /tmp/c --capture-every 0.25 --level 149 --hard"));
        ASSERT_EQ(r.action, CommandLineResult::Action::Run) << r.message;
        // At 60 frames a second this is 15 frames. Of the values below, 0.016666666 lies just
        // under 1/60 and still passes, while 0.0166, or 0.996 of a frame, is refused, so the limit
        // has a small tolerance.
        EXPECT_DOUBLE_EQ(r.options.captureEvery, 0.25);
        // One frame is the shortest period, written as it may be.
        for (const char* frame : {"0.0166667", "0.016666666"})
            EXPECT_EQ(CommandLine::Parse({"--capture", "/tmp/c", "--capture-every", frame}).action,
                      CommandLineResult::Action::Run) << frame;
        EXPECT_EQ(*r.options.level, 149);
        EXPECT_TRUE(r.options.hard);
    }
}

TEST(CommandLine, HelpAndVersionExitWithStatusZero) {
    for (const char* arg : {"--help", "--version"}) {
        // An unknown argument normally gives status 2. Status 0 here shows that --help and
        // --version win over a bad argument after them, and that an option before them does no
        // harm.
        const auto r = CommandLine::Parse({"--mute", arg, "--bogus"});
        EXPECT_EQ(r.action, CommandLineResult::Action::Exit) << arg;
        EXPECT_EQ(r.exitStatus, 0) << arg;
    }
    EXPECT_NE(CommandLine::Parse({"--help"}).message.find("--capture-at"), std::string::npos);
    // The number is written out here, so a change of the program's version has to change this line
    // as well.
    EXPECT_NE(CommandLine::Parse({"--version"}).message.find("0.1.0"), std::string::npos);
}

// The README shows the usage as --help prints it, line for line.
TEST(CommandLine, TheReadmesUsageBlockIsTheHelpText) {
    // A README that cannot be opened reads as an empty string and fails at the search for the
    // heading.
    std::ifstream in(CHAINLIGHT_SOURCE_DIR "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string opening = "## Command line\n\n```\n";
    const auto start = readme.find(opening);
    ASSERT_NE(start, std::string::npos) << "no usage block in the README";
    // The block starts after the fence's own line end. With the closing fence on a line of its
    // own, the newline before it belongs to the block, so the help text must end with one too.
    const auto from = start + opening.size();
    const auto end = readme.find("```", from);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(from, end - from), CommandLine::Parse({"--help"}).message);
}

TEST(CommandLine, WindowSizeIsLoweredTo8192OnEitherSide) {
    // Exactly 8192 passes without a note, and lowering both sides still gives a single note. Each
    // side is lowered by itself: 540x99999 becomes 540x8192 and does not keep its shape.
    const struct { const char* size; int w, h; bool noted; } cases[] = {
        {"8192x8192", 8192, 8192, false}, {"16384x16384", 8192, 8192, true}, {"540x99999", 540, 8192, true}};
    for (const auto& c : cases) {
        const auto r = CommandLine::Parse({"--size", c.size});
        ASSERT_EQ(r.action, CommandLineResult::Action::Run) << c.size;
        EXPECT_EQ(r.options.width, c.w) << c.size;
        EXPECT_EQ(r.options.height, c.h) << c.size;
        EXPECT_EQ(r.notes.size(), c.noted ? 1u : 0u) << c.size;
    }
}

TEST(CommandLine, BadArgumentsAreRefusedNamingTheArgument) {
    struct Case { const char* args; const char* named; };
    // Where a value is the fault, the other needed options are present: --capture stands before
    // --capture-at 1,,2 so that the refusal is about the list and not the missing folder. A side
    // of 99999 is merely lowered, but 9999999 is refused.
    const Case cases[] = {
        {"--frobnicate", "--frobnicate"},
        {"-x", "-x"},
        {"extra", "extra"},
        {"--seed", "--seed needs a value"},
        {"--seed -1", "'-1' for --seed"},
        {"--seed 12ab", "'12ab' for --seed"},
        {"--seed 99999999999999999999", "for --seed"},
        {"--size 540", "'540' for --size"},
        {"--size 540x", "for --size"},
        {"--size 0x960", "for --size"},
        {"--size x960", "for --size"},
        {"--size 540x960x3", "for --size"},
        {"--size 540x9999999", "for --size"},
        {"--size +540x960", "for --size"},
        {"--quit-after 0", "for --quit-after"},
        {"--quit-after -2", "for --quit-after"},
        {"--quit-after nan", "for --quit-after"},
        {"--quit-after inf", "for --quit-after"},
        {"--quit-after 3s", "for --quit-after"},
        {"--capture /tmp/c --capture-at 1,,2", "for --capture-at"},
        {"--capture /tmp/c --capture-at 1,-2", "for --capture-at"},
        {"--capture /tmp/c --capture-at 1,", "for --capture-at"},
        {"--capture /tmp/c --capture-every 0", "for --capture-every"},
        {"--capture /tmp/c --capture-every 1e-300", "--capture-every needs at least one frame"},
        {"--capture /tmp/c --capture-every 0.0166", "--capture-every needs at least one frame"},
        {"--capture-at 1", "--capture-at needs --capture"},
        {"--capture-every 1", "--capture-every needs --capture"},
        {"--capture /c --capture-at 1 --capture-every 1", "exclude each other"},
        {"--record a --replay b", "exclude each other"},
        {"--level 150", "for --level"},
        {"--level -1", "for --level"},
        {"--level one", "for --level"},
        {"--hard", "--hard needs --level"},
        {"--ads", "--ads needs a value"},
        {"--ads no", "'no' for --ads"},
        {"--data-dir", "--data-dir needs a value"},
    };
    for (const Case& c : cases) {
        const auto r = CommandLine::Parse(Split(c.args));
        EXPECT_EQ(r.action, CommandLineResult::Action::Exit) << c.args;
        EXPECT_EQ(r.exitStatus, 2) << c.args;
        // The usage text follows in the same message and names options itself, so searching all of
        // it could find the argument there by chance. Only the first line has to name what is
        // wrong.
        const std::string firstLine = r.message.substr(0, r.message.find('\n'));
        EXPECT_NE(firstLine.find(c.named), std::string::npos) << c.args << " -> " << firstLine;
        EXPECT_NE(r.message.find("usage:"), std::string::npos) << c.args;
    }
}

} // namespace
