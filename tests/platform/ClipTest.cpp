// Clip files and the clip player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/ClipPlayer.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

#ifndef CHAINLIGHT_SOURCE_DIR
// Checks clips at two levels. The registry tests feed text, files or folders to a ClipRegistry,
// then look at the clips and names it kept and the log lines it produced. The player tests load
// clips into a scene's own registry, add a ClipPlayer to a node and advance it with scene.Step,
// reading the result from the node and its children. Two tests read the real assets and sources
// below CHAINLIGHT_SOURCE_DIR; with this fallback those paths depend on the working directory, so
// run them from the source root.
#define CHAINLIGHT_SOURCE_DIR "."
#endif

namespace {

// Collects log lines for as long as it lives. The sink holds this object's address, so keep it as
// a local that is neither copied nor moved, and declare it before the calls whose messages are to
// be counted.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        cl::ResetLogOnce();
        cl::SetLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    // An empty sink drops the lambda that points here; otherwise a later log call would write into
    // a destroyed vector.
    ~LogCapture() { cl::SetLogSink({}); }
};

TEST(ClipRegistry, ParsesEveryTrackKind) {
    LogCapture log;
    cl::ClipRegistry reg;
    const int added = reg.LoadText(R"(
# a comment
clip Pulse 1.2 loop
scale 0=1 0.6=1.08 1.2=1   # trailing comment
alpha@Glow 0=0.4 0.6=1
offset 0=0,0 0.3=0,12
rotation 0=0 1.2=360
frame@Pic 0=units/a 0.1=units/b
show@Spark/Core 0=0 0.5=1
end
clip Once 0.5
scale 0=1,2
end
)", "mem");
    EXPECT_EQ(added, 2);
    // Full-line comments, trailing comments and the blank line that opens the raw string must all
    // pass without a message.
    EXPECT_TRUE(log.lines.empty());
    const cl::Clip* c = reg.Get("Pulse");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->loop);
    EXPECT_FLOAT_EQ(c->length, 1.2f);
    // Tracks keep the order they are written in, so indexes 0 to 5 are scale, alpha, offset,
    // rotation, frame and show.
    ASSERT_EQ(c->tracks.size(), 6u);
    EXPECT_EQ(c->tracks[1].target, "Glow");
    EXPECT_EQ(c->tracks[2].property, cl::ClipProperty::Offset);
    EXPECT_FLOAT_EQ(c->tracks[2].keys[1].y, 12.0f);
    EXPECT_EQ(c->tracks[4].keys[1].frame, "units/b");
    EXPECT_EQ(c->tracks[5].target, "Spark/Core");
    const cl::Clip* once = reg.Get("Once");
    ASSERT_NE(once, nullptr);
    EXPECT_FALSE(once->loop);
    // A scale key takes one number or a pair; "0=1,2" must set x and y separately.
    EXPECT_FLOAT_EQ(once->tracks[0].keys[0].x, 1.0f);
    EXPECT_FLOAT_EQ(once->tracks[0].keys[0].y, 2.0f);
    // Pulse is defined first but listed second, so Names() does not follow the order of
    // definition.
    EXPECT_EQ(reg.Names(), (std::vector<std::string>{"Once", "Pulse"}));
}

// A bad line loses its clip only; the line is named and the clips after it still load.
TEST(ClipRegistry, ABadLineSkipsItsClipAndNamesTheLine) {
    struct Case { const char* bad; const char* why; };
    const Case cases[] = {
        {"wobble 0=1", "unknown property"},
        {"scale 0=1 oops", "not time=value"},
        {"scale x=1", "bad key time"},
        {"scale 0=big", "bad key value"},
        {"scale 0.5=1 0.2=2", "backwards"},
        {"scale", "without keys"},
        {"alpha@ 0=1", "empty child path"},
        {"frame 0=", "empty frame name"},
        {"scale -1=1", "bad key time"},
        {"scale nan=1", "bad key time"},
        {"scale 0=inf", "bad key value"},
        {"offset 0=1,", "bad key value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        LogCapture log;
        cl::ClipRegistry reg;
        // The bad line is the sixth: three lines for Good1, then the header of Bad and a valid
        // alpha track. A valid track and an end follow it, and these must be skipped silently, or
        // more than one line would be logged.
        const std::string text = std::string("clip Good1 1\nscale 0=1\nend\nclip Bad 1\nalpha 0=1\n") + c.bad +
                                 "\nrotation 0=0\nend\nclip Good2 1\nalpha 0=0\nend\n";
        EXPECT_EQ(reg.LoadText(text, "units.txt"), 2);
        EXPECT_TRUE(reg.Has("Good1"));
        EXPECT_TRUE(reg.Has("Good2"));
        EXPECT_FALSE(reg.Has("Bad"));
        ASSERT_EQ(log.lines.size(), 1u);
        // rfind with start position 0 can only match at the beginning, so this tests that the
        // message starts with file name and line number.
        EXPECT_EQ(log.lines[0].rfind("units.txt:6: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
    }
}

TEST(ClipRegistry, BrokenClipHeadersAndMissingEnds) {
    struct Case { const char* text; std::vector<std::string> loaded; int logLines; };
    const Case cases[] = {
        {"clip A\nend\nclip B 1\nend\n", {"B"}, 1},                    // no length
        {"clip A 0\nend\nclip B 1\nend\n", {"B"}, 1},                  // zero length
        {"clip A inf\nend\nclip B 1\nend\n", {"B"}, 1},                // endless
        {"clip A 1 forever\nend\nclip B 1\nend\n", {"B"}, 1},          // unknown option
        {"clip A 1\nscale 0=1\nclip B 1\nend\n", {"B"}, 1},            // A has no end
        {"clip A 1\nscale 0=1\n", {}, 1},                              // end of file inside a clip
        {"scale 0=1\nclip B 1\nend\nend\n", {"B"}, 2},                 // track and end outside a clip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        cl::ClipRegistry reg;
        reg.LoadText(c.text, "t");
        EXPECT_EQ(reg.Names(), c.loaded);
        // A rejected header still owns its end: "clip A" without a length logs once, not again for
        // the end below it. In the last case nothing is open, so the stray track and the stray end
        // log one line each.
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.logLines);
    }
}

TEST(ClipRegistry, TheGamesClipFilesLoadCleanly) {
    LogCapture log;
    cl::ClipRegistry reg;
    const int added = reg.LoadFolder(std::string(CHAINLIGHT_SOURCE_DIR) + "/assets/data/clips");
    EXPECT_GT(added, 0);
    // A name defined twice would count twice in added but take one place in the registry.
    EXPECT_EQ(static_cast<int>(reg.Size()), added) << "no clip name defined twice";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// Clip names written out in the game's code (players take them by name) must all be defined.
TEST(ClipRegistry, EveryClipNamedInTheCodeIsDefined) {
    cl::SetLogMuted(true);
    cl::ClipRegistry reg;
    reg.LoadFolder(std::string(CHAINLIGHT_SOURCE_DIR) + "/assets/data/clips");
    cl::SetLogMuted(false);
    // Captures the first quoted string passed to one of these calls, either directly or after one
    // leading argument, which may hold one level of parentheses: PlayClip(Find(a, b), "Pulse")
    // gives Pulse. Names held in variables are not seen. A new play function that takes a clip
    // name has to be added here to be covered.
    const std::regex call(R"re((?:\bPlay|PlayClip|PlayClipNoRewind|Restart)\((?:[^,()"]*(?:\([^()]*\))?[^,()"]*,\s*)?"([^"]+)")re");
    std::vector<std::string> undefined;
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(CHAINLIGHT_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() != ".cpp" || entry.path().string().find("/platform/") != std::string::npos) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The iterators refer to text without copying it, so it must be a named string that
        // outlives the loop. The default-constructed end marks the end of the matches.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            ++seen;
            const std::string name = (*it)[1];
            if (!reg.Has(name)) undefined.push_back(entry.path().filename().string() + ": " + name);
        }
    }
    // Without this, a moved source folder or a pattern that matches nothing would let the test
    // pass with no name checked.
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(undefined.empty()) << ::testing::PrintToString(undefined);
}

TEST(ClipRegistry, AMissingFolderOrFileAddsNothing) {
    LogCapture log;
    cl::ClipRegistry reg;
    EXPECT_EQ(reg.LoadFolder("/nonexistent/clips"), 0);
    EXPECT_EQ(reg.LoadFile("/nonexistent/clips.txt"), 0);
    // One line for each failed call.
    EXPECT_EQ(log.lines.size(), 2u);
}

// ---------------------------------------------------------------- player

struct ClipPlayerTest : ::testing::Test {
    // The scene must stay the first member: the references below are initialised in declaration
    // order and come from it.
    cl::Scene scene;
    cl::Node& node = scene.CreateRoot("n");
    cl::Node& glow = node.AddChild("Glow");
    cl::Node& pic = node.AddChild("Pic");
    cl::ClipPlayer* player = nullptr;
    void SetUp() override {
        cl::SetLogMuted(true);
        // The clips go into the scene's registry, which is where the player finds them by name.
        scene.Clips().LoadText(R"(
clip Grow 1
scale 0=1 1=2
offset 0=0,0 1=10,20
end
clip Spin 1 loop
rotation 0=0 1=360
alpha@Glow 0=0 0.5=1 1=0
end
clip Frames 0.3
frame@Pic 0=a 0.1=b 0.2=c
show@Glow 0=0 0.2=1
end
)", "test");
        pic.SetSprite({"a"});
        // A start position away from zero makes a clip offset that replaces the position
        // distinguishable from one added to it.
        node.SetLocalPosition({100, 50, 0});
        player = &node.AddBehaviour<cl::ClipPlayer>();
    }
    // Muting is global to the log, so it has to be undone for the tests that count lines.
    void TearDown() override { cl::SetLogMuted(false); }
};

TEST_F(ClipPlayerTest, ANonLoopingClipHoldsItsLastFrameAndReplaysFromTheStart) {
    player->Play("Grow");
    scene.Step(0.5f);
    // Halfway between the keys 0=1 and 1=2. The offset is halfway too, (5, 10), which puts x at
    // 100 + 5.
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(node.LocalPosition().x, 105.0f, 1e-4f) << "offset from where the node was";
    scene.Step(0.75f);
    // 1.25 s is past the 1 s length, so the time is held at the end and the last key is hit
    // exactly: (100, 50) + (10, 20) = (110, 70).
    EXPECT_EQ(node.LocalScale().x, 2.0f);
    EXPECT_EQ(node.LocalPosition(), (cl::Vec3{110, 70, 0}));
    EXPECT_FALSE(player->IsPlaying("Grow"));
    scene.Step(0.5f);
    EXPECT_EQ(node.LocalScale().x, 2.0f) << "holds";
    player->Play("Grow");
    // No Step has run since Play, so Play itself has to apply the first frame.
    EXPECT_EQ(node.LocalScale().x, 1.0f) << "starts again from its first frame";
    // If the base were read again on each Play, it would now be (110, 70) and the node would drift
    // by (10, 20) with every replay.
    EXPECT_EQ(node.LocalPosition(), (cl::Vec3{100, 50, 0})) << "offsets keep their first base";
}

TEST_F(ClipPlayerTest, LoopingClipWrapsAndPlayStopsTheOthers) {
    player->Play("Spin");
    scene.Step(0.25f);
    scene.Step(1.0f);   // 1.25 s: wrapped to 0.25
    // 0.25 of a 360 degree turn is 90. The alpha track is then halfway to its key at 0.5, hence
    // 0.5.
    EXPECT_NEAR(node.RotationZ(), 90.0f, 1e-3f);
    EXPECT_NEAR(glow.groupAlpha, 0.5f, 1e-5f);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    player->Play("Grow");
    EXPECT_FALSE(player->IsPlaying("Spin"));
    EXPECT_EQ(player->Current(), "Grow");
    const float rot = node.RotationZ();
    scene.Step(0.3f);
    // Grow has no rotation track, so any change here would mean that Spin is still writing to the
    // node.
    EXPECT_EQ(node.RotationZ(), rot);
}

TEST_F(ClipPlayerTest, PlayOnAPlayingClipContinuesRewindRestarts) {
    player->Play("Spin");
    scene.Step(0.5f);
    player->Play("Spin");
    EXPECT_NEAR(player->Time("Spin"), 0.5f, 1e-5f);
    player->Rewind("Spin");
    EXPECT_EQ(player->Time("Spin"), 0.0f);
    EXPECT_TRUE(player->IsPlaying("Spin"));
}

TEST_F(ClipPlayerTest, SteppedTracksAndBackwardsPlay) {
    player->Play("Frames");
    scene.Step(0.15f);
    // Frame and show tracks hold a key until the next one instead of blending: at 0.15 the key at
    // 0.1 still counts, and show waits for 0.2.
    EXPECT_EQ(pic.GetSprite()->texture, "b");
    EXPECT_FALSE(glow.ActiveSelf());
    scene.Step(0.1f);
    EXPECT_EQ(pic.GetSprite()->texture, "c");
    EXPECT_TRUE(glow.ActiveSelf());

    // Needed before playing backwards: at 0.25 s the clip is still running, and Play on a running
    // clip continues from its current time rather than starting at the end.
    player->Stop();
    player->SetSpeed("Frames", -1.0f);
    player->Play("Frames");   // from the end
    EXPECT_EQ(pic.GetSprite()->texture, "c");
    scene.Step(0.35f);
    // 0.35 s back from the end at 0.3 goes past zero, so the clip holds its first frame and stops.
    EXPECT_EQ(pic.GetSprite()->texture, "a");
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, UnknownClipsPlayNothingAndInactiveNodesDoNotAnimate) {
    player->Play("NoSuchClip");
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Current(), "");
    // The registry remembers the names it was asked for and did not have.
    EXPECT_EQ(scene.Clips().Missing(), std::vector<std::string>{"NoSuchClip"});
    player->Play("Spin");
    node.SetActive(false);
    scene.Step(0.25f);
    EXPECT_EQ(player->Time("Spin"), 0.0f);
    node.SetActive(true);
    scene.Step(0.25f);
    // The clip stayed in play while the node was inactive, but that step did not count: the time
    // is 0.25, not 0.5.
    EXPECT_NEAR(player->Time("Spin"), 0.25f, 1e-5f);
}

TEST_F(ClipPlayerTest, ATargetDestroyedMidClipIsLeftAlone) {
    player->Play("Spin");
    scene.Step(0.1f);
    glow.Destroy();
    scene.Step(0.1f);   // the Glow track now has no node: ASan would catch a write to it
    scene.Step(0.1f);
    // Three steps of 0.1 s make 0.3 × 360 = 108, so losing one track's target does not stop the
    // clip's other tracks.
    EXPECT_NEAR(node.RotationZ(), 108.0f, 1e-3f);
}

} // namespace
