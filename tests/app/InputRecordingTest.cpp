/*
 * Checks the text form of recorded input: a header line, a seed, events stamped with frame numbers
 * and a closing end frame. A recording is written and read back both in memory and through a file,
 * then faulty texts are offered to the reader, and last a text at the limits of what it accepts. A
 * failure comes back as false with the reason in the error string.
 */
#include "app/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Covers a pointer going down, moving and going up as well as keys, with two events on one frame
// and one on the last frame. Events must stay in frame order, because the reader refuses frames
// that go back.
InputRecording Sample() {
    InputRecording rec;
    rec.seed = 987654321012345ull;
    rec.frames = 400;
    // 1/3 and 1e-7 have no exact short decimal form; a float can need nine significant digits to
    // come back unchanged, so a writer that rounds to fewer fails the comparison.
    rec.events = {
        {3, InputEvent::Type::PointerDown, 0.1f, -639.999f, ""},
        {3, InputEvent::Type::PointerMove, 1.0f / 3.0f, 1e-7f, ""},
        {17, InputEvent::Type::PointerUp, -359.5f, 640.0f, ""},
        {20, InputEvent::Type::KeyDown, 0, 0, "Enter"},
        {400, InputEvent::Type::KeyDown, 0, 0, "JoyButton0"},
    };
    return rec;
}

TEST(InputRecording, RoundTripKeepsEveryEventExactly) {
    const InputRecording rec = Sample();
    InputRecording back;
    std::string error;
    ASSERT_TRUE(InputRecording::FromText(rec.ToText(), back, error)) << error;
    EXPECT_EQ(back.seed, rec.seed);
    EXPECT_EQ(back.frames, rec.frames);
    EXPECT_EQ(back.events, rec.events);  // floats compare bit-exact

    const auto path = (std::filesystem::temp_directory_path() / "chainlight_rec_test.txt").string();
    ASSERT_TRUE(rec.Save(path, error)) << error;
    InputRecording loaded;
    ASSERT_TRUE(InputRecording::Load(path, loaded, error)) << error;
    EXPECT_EQ(loaded.events, rec.events);
    std::remove(path.c_str());
}

TEST(InputRecording, MalformedFilesAreRefusedNamingTheLine) {
    struct Case { const char* text; const char* why; };
    // Many rows have no seed yet expect another error: a missing seed is reported only when the
    // rest holds, even after text behind the end line. Numbers must be plain decimals, so +5, 0x5
    // and inf are refused although common library parsers take them. 18446744073709551616 is 2^64,
    // one above the largest seed.
    const Case cases[] = {
        {"", "empty"},
        {"hello\nend 3\n", "line 1"},
        {"chainlight-input 1\n5 down 1 2\n", "missing end"},
        {"chainlight-input 1\n5 down 1\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 down 1 2 3\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 down 1 nan\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 down 1 1e30\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 jump 1 2\nend 9\n", "line 2: unknown event"},
        {"chainlight-input 1\n5 key Space\nend 9\n", "line 2: bad key"},
        {"chainlight-input 1\n-5 key P\nend 9\n", "line 2: bad frame"},
        {"chainlight-input 1\n7 key P\n5 key P\nend 9\n", "line 3: frames out of order"},
        {"chainlight-input 1\n7 key P\nend 6\n", "line 3: end before"},
        {"chainlight-input 1\nend 6\n7 key P\n", "line 3: text after"},
        {"chainlight-input 1\nseed x\nend 6\n", "line 2: bad seed"},
        {"chainlight-input 1\n5 key P\nend 9\n", "line 3: missing seed"},
        {"chainlight-input 1\nseed -5\nend 9\n", "line 2: bad seed"},
        {"chainlight-input 1\nseed +5\nend 9\n", "line 2: bad seed"},
        {"chainlight-input 1\nseed 18446744073709551616\nend 9\n", "line 2: bad seed"},
        {"chainlight-input 1\nseed 5\nseed 6\nend 9\n", "line 3: a second seed"},
        {"chainlight-input 1\nseed 5\n+5 key P\nend 9\n", "line 3: bad frame"},
        {"chainlight-input 1\nseed 5\n0x5 key P\nend 9\n", "line 3: bad frame"},
        {"chainlight-input 1\nseed 5\n5 down 0x1p3 2\nend 9\n", "line 3: bad coordinates"},
        {"chainlight-input 1\nseed 5\n5 down inf 2\nend 9\n", "line 3: bad coordinates"},
        {"chainlight-input 1\nseed 5\n5 down 10000.5 2\nend 9\n", "line 3: bad coordinates"},
        {"chainlight-input 1\nseed 5\n5 down 1e5 2\nend 9\n", "line 3: bad coordinates"},
        {"chainlight-input 1\nseed 5\n5 down +1 2\nend 9\n", "line 3: bad coordinates"},
        {"chainlight-input 1\nseed 5\nend 1000000000\n", "line 3: bad end frame"},
        {"chainlight-input 1\nseed 5\nend 5184001\n", "line 3: bad end frame"},
    };
    for (const Case& c : cases) {
        InputRecording out;
        std::string error;
        EXPECT_FALSE(InputRecording::FromText(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
    InputRecording out;
    std::string error;
    EXPECT_FALSE(InputRecording::Load("/nonexistent/rec.txt", out, error));
    EXPECT_NE(error.find("cannot read /nonexistent/rec.txt"), std::string::npos) << error;
    // The temporary folder exists, so this reaches the folder check and not the unreadable-file
    // case above.
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(InputRecording::Load(folder, out, error));
    EXPECT_EQ(error, folder + " is a folder, not a recording");
}

// The limits are inclusive: coordinates of 10000 pass while 10000.5 is refused above, and 5184000
// frames are 24 * 3600 * 60, a day at 60 frames a second. The last event may share the end frame.
TEST(InputRecording, StrictFormAcceptsWhatTheWriterWrites) {
    // A byte-order mark (an editor's), comments, CRLF line ends, exponents as %.9g writes them,
    // the largest seed and the longest session.
    const std::string text = "\xEF\xBB\xBF# edited\r\nchainlight-input 1\r\nseed 18446744073709551615\r\n"
                             "0 down -1e-05 .5\r\n5184000 up 10000 -10000\r\nend 5184000\r\n";
    InputRecording out;
    std::string error;
    ASSERT_TRUE(InputRecording::FromText(text, out, error)) << error;
    EXPECT_EQ(out.seed, 18446744073709551615ull);
    EXPECT_EQ(out.frames, 5184000);
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_FLOAT_EQ(out.events[0].x, -1e-05f);
    EXPECT_FLOAT_EQ(out.events[0].y, 0.5f);
    EXPECT_FLOAT_EQ(out.events[1].y, -10000.0f);
}

} // namespace
