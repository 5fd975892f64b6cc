// The system's quit (SIGTERM, as a session ending sends) ends the program cleanly and leaves the
// progress record in the store: written into the open transaction and committed on the way out.
#include "store/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Quit, TerminationSavesTheProgressRecord) {
    const fs::path dir = fs::temp_directory_path() / ("chainlight_quit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string db = (dir / "data" / "progress.db").string();
    {
        // A negative coin count: the record loads it as 0, and only saving the record stores that.
        SqliteStore seed(db);
        seed.SetInt("coin", -7);
        ASSERT_TRUE(seed.Flush());
    }
    const std::string log = (dir / "log.txt").string();
    // Start the game, wait for its first frame and past the logo scene (2.5 s, before progress is
    // loaded), then ask it to quit.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " CHAINLIGHT_BINARY_DIR
                            "/bin/chainlight --mute --data-dir " + (dir / "data").string() + " >" + log + " 2>&1 & pid=$!; "
                            "for i in $(seq 100); do grep -q 'first frame' " + log + " && break; sleep 0.1; done; "
                            "sleep 3.5; kill -TERM $pid; wait $pid";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);

    SqliteStore store(db);
    EXPECT_EQ(store.GetInt("coin", -12345), 0) << "the progress record was not saved on the way out";
    EXPECT_NE(store.GetInt("ATP", -12345), -12345);
    fs::remove_all(dir);
}

} // namespace
