/*
 * Checks the text form of recorded input, which has a header line, a seed, events by frame number
 * and an end frame, and the files it is kept in. Sample supplies the recording for the round trip
 * and the failed save, while the parsing tests feed literal text to FromText. Refusals are judged
 * by the false result and the error text together. Loads that might block and a save under a
 * process-wide limit go through InChild, which runs them in a forked process and brings their
 * answer back through a pipe.
 */
#include "app/InputRecording.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Events stand in frame order, and several may share a frame. The last one lies on frame 400,
// equal to the frame count, so an event on the end frame itself must be accepted.
InputRecording Sample() {
    InputRecording rec;
    rec.seed = 987654321012345ull;
    rec.frames = 400;
    // 0.1f and 1/3 have no short exact decimal form and 1e-7f brings in an exponent, so a writer
    // with too few digits would fail the comparison. Nine significant digits are enough to restore
    // any float.
    rec.events = {
        {3, InputEvent::Type::PointerDown, 0.1f, -639.999f, ""},
        {3, InputEvent::Type::PointerMove, 1.0f / 3.0f, 1e-7f, ""},
        {17, InputEvent::Type::PointerUp, -359.5f, 640.0f, ""},
        {20, InputEvent::Type::KeyDown, 0, 0, "Enter"},
        {21, InputEvent::Type::KeyDown, 0, 0, "PadLeft"},   // a game controller's d-pad and buttons
        {21, InputEvent::Type::KeyDown, 0, 0, "PadA"},
        {22, InputEvent::Type::KeyDown, 0, 0, "PadStart"},
        {30, InputEvent::Type::KeyDown, 0, 0, "L"},
        {95, InputEvent::Type::KeyUp, 0, 0, "L"},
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
    // Lines count from 1, the header being the first. Many cases have no seed and still expect
    // another fault, because a missing seed is reported only when nothing else is wrong: "7 key P"
    // before "end 6" gives "end before", not "missing seed". The last seed refused for its size is
    // 2^64, one more than the type holds.
    const Case cases[] = {
        {"", "empty"},
        {"hello\nend 3\n", "line 1"},
        {"chainlight-input 1\n5 down 1 2\n", "missing end"},
        {"chainlight-input 1\n5 down 1\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 down 1 2 3\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 down 1 nan\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 down 1 1e30\nend 9\n", "line 2: bad coordinates"},
        {"chainlight-input 1\n5 jump 1 2\nend 9\n", "line 2: unknown event"},
        {"chainlight-input 1\n5 key Tab\nend 9\n", "line 2: bad key"},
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
        // Fresh for each case, so that a message left from the case before cannot satisfy the
        // search.
        InputRecording out;
        std::string error;
        EXPECT_FALSE(InputRecording::FromText(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
    InputRecording out;
    std::string error;
    EXPECT_FALSE(InputRecording::Load("/nonexistent/rec.txt", out, error));
    EXPECT_NE(error.find("cannot read /nonexistent/rec.txt"), std::string::npos) << error;
    // On Linux a folder can be opened for reading and fails only at the read, so it has a message
    // of its own.
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(InputRecording::Load(folder, out, error));
    EXPECT_EQ(error, folder + " is a folder, not a recording");
}

TEST(InputRecording, StrictFormAcceptsWhatTheWriterWrites) {
    // A byte-order mark (an editor's), comments, CRLF line ends, exponents as %.9g writes them,
    // the largest seed and the longest session.
    const std::string text = "\xEF\xBB\xBF# edited\r\nchainlight-input 1\r\nseed 18446744073709551615\r\n"
                             "0 down -1e-05 .5\r\n5184000 up 10000 -10000\r\nend 5184000\r\n";
    InputRecording out;
    std::string error;
    ASSERT_TRUE(InputRecording::FromText(text, out, error)) << error;
    EXPECT_EQ(out.seed, 18446744073709551615ull);
    // 5184000 frames are 24 hours at 60 a second. The limit itself is allowed, for the end line
    // and for an event on it; 5184001 is refused above.
    EXPECT_EQ(out.frames, 5184000);
    // Comment, header, seed and end lines are not events, which leaves two. The ASSERT also guards
    // the indexing that follows.
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_FLOAT_EQ(out.events[0].x, -1e-05f);
    EXPECT_FLOAT_EQ(out.events[0].y, 0.5f);
    // Coordinates of 10000 either way are still in range, while 10000.5 is refused above.
    EXPECT_FLOAT_EQ(out.events[1].y, -10000.0f);
}

// Runs `body` in a child process and hands back what it wrote to `out`, or "still running after
// 10 s" when it does not finish (the child is then killed).
std::string InChild(const std::function<std::string()>& body) {
    // p[0] is the read end and p[1] the write end. After the fork both processes hold both, and
    // each closes the one it does not use.
    int p[2];
    if (pipe(p) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(p[0]);
        const std::string said = body();
        const ssize_t ignored = write(p[1], said.data(), said.size());
        (void)ignored;
        // _exit skips the exit handlers and stdio buffers copied from the parent, so no test
        // output is printed twice, and the child never runs on into the remaining tests. Its end
        // closes the last write end.
        _exit(0);
    }
    // With the parent's own write end open, read would never report the end of the data, and every
    // call would run into the time limit.
    close(p[1]);
    std::string said;
    pollfd pfd{p[0], POLLIN, 0};
    bool late = false;
    while (true) {
        // 0 means that 10 s passed with nothing to read, and a negative result is an error; both
        // count as late. The child writes once, after body has returned, so the first wait covers
        // all of body.
        if (poll(&pfd, 1, 10000) <= 0) {
            late = true;
            break;
        }
        char buf[256];
        const ssize_t n = read(p[0], buf, sizeof buf);
        // 0 is the end of the data. A child that died before writing gives an empty string, which
        // matches none of the expected messages.
        if (n <= 0) break;
        said.append(buf, static_cast<std::size_t>(n));
    }
    close(p[0]);
    // This must come before waitpid, which would otherwise wait for a child that is stuck.
    if (late) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return late ? "still running after 10 s" : said;
}

// Only a regular file is read as a recording, and never past 64 MB: a FIFO (nobody writing, or
// somebody writing without end) and the endless devices are refused at once, a file over the cap
// from its size.
TEST(InputRecording, OnlyARegularFileWithinTheCapIsRead) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart, and remove_all clears what an earlier run
    // with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("chainlight_rec_inputs_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo").string(), writtenFifo = (dir / "written-fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(writtenFifo.c_str(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        // Opening a FIFO for writing waits for a reader, so the writer may stay here until it is
        // killed at the end. If a reader comes and goes, the next write ends it by SIGPIPE.
        const int fd = open(writtenFifo.c_str(), O_WRONLY);
        static const char line[] = "1 move 0 0\n";
        while (write(fd, line, sizeof line - 1) > 0) {}
        _exit(0);
    }
    const std::string large = (dir / "large.txt").string();
    {
        std::ofstream(large) << "chainlight-input 1\nseed 1\n";
        // 64 MB and one byte, 67108865, the smallest size over the cap. The stream above is a
        // temporary, already closed here, so its text cannot arrive after the resize.
        fs::resize_file(large, (64u << 20) + 1);
    }
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {fifo, "is not a regular file"},
        {writtenFifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {"/dev/urandom", "is not a regular file"},
        {large, "is too large for a recording (67108865 bytes)"},
    };
    for (const auto& c : cases) {
        // In a child, since a Load that opened the silent FIFO or read a device to its end would
        // hang the whole test program. Both "loaded" and the time-out text lack the path and so
        // fail the check.
        const std::string said = InChild([&c] {
            InputRecording out;
            std::string error;
            return InputRecording::Load(c.path, out, error) ? std::string("loaded") : error;
        });
        EXPECT_NE(said.find(c.path + " " + c.said), std::string::npos) << c.path << " -> " << said;
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    fs::remove_all(dir);
}

// A save that cannot be written whole (here a file size limit of 0 bytes, as a full disk at quit
// would) fails, and leaves neither the recording nor its temporary file behind.
TEST(InputRecording, AFailedSaveLeavesNoFileBehind) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("chainlight_rec_save_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "rec.txt").string();
    // The size limit and the ignored signal hold for a whole process; set in the test program
    // itself, they would spoil the file writes of later tests.
    const std::string said = InChild([&path] {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error that Save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit becomes 0. It applies to files and not to pipes, so the answer still
        // reaches the parent.
        const rlimit none{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit");
        std::string error;
        return Sample().Save(path, error) ? std::string("saved") : error;
    });
    // The message names the .tmp file because the recording is written there first. InChild has
    // already waited for the child, so the files checked next can no longer change.
    EXPECT_EQ(said, "cannot write " + path + ".tmp");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path));
    fs::remove_all(dir);
}

} // namespace
