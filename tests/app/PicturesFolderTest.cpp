// Saved pictures on the desktop: the user's pictures folder as the desktop names it, and a
// wallpaper written there whole, which opens as a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "gallery/ScreenshotFile.h"
#include "platform/Image.h"
#include "platform/PngCodec.h"
#include "platform/PngReader.h"
#include "platform/Services.h"
#include "platform/headless/RecordingHost.h"
#include "platform/sdl/SdlFiles.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts them back.
class Env {
public:
    ~Env() {
        // An empty optional means the variable was not set before, so it is removed again; setting
        // it to an empty string would leave a different environment behind.
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set of a name records the old value. XDG_PICTURES_DIR is set three times
        // in one test here, and a later record would save the test's own value as the one to
        // restore.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Points HOME at a folder of this process and clears the XDG variables, so the desktop settings of
// whoever runs the tests cannot change the results. TearDown removes the folder through home_, not
// HOME, which a test may have unset; the environment comes back afterwards, when env_ is destroyed
// with the fixture.
class PicturesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("chainlight_pictures_" + std::to_string(::getpid()));
        fs::create_directories(home_ / ".config");
        env_.Set("HOME", home_.string());
        env_.Set("XDG_CONFIG_HOME", std::nullopt);
        env_.Set("XDG_PICTURES_DIR", std::nullopt);
    }
    void TearDown() override { fs::remove_all(home_); }

    fs::path home_;
    Env env_;
};

TEST_F(PicturesFolder, FollowsTheDesktopsChoice) {
    cl::SdlFiles files;
    // With neither the variable nor a user-dirs.dirs file, the folder falls back to Pictures under
    // HOME, with a closing slash.
    EXPECT_EQ(files.PicturesDir(), (home_ / "Pictures").string() + "/");
    {
        // The inner block closes the stream, so the text is on disk before PicturesDir is asked
        // again.
        std::ofstream dirs(home_ / ".config" / "user-dirs.dirs");
        dirs << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    }
    // The same SdlFiles object must give the new answer, so a folder remembered from the first
    // call would fail here.
    EXPECT_EQ(files.PicturesDir(), (home_ / "Bilder").string() + "/");
    // The variable wins over the file, which still names Bilder.
    env_.Set("XDG_PICTURES_DIR", "/srv/shots");
    EXPECT_EQ(files.PicturesDir(), "/srv/shots/");
    env_.Set("XDG_PICTURES_DIR", std::nullopt);
    env_.Set("HOME", std::nullopt);
    EXPECT_EQ(files.PicturesDir(), "") << "no home, no pictures folder";
}

TEST_F(PicturesFolder, AWallpaperIsWrittenWholeAndOpensAsAPicture) {
    cl::Image wallpaper;
    ASSERT_TRUE(cl::PngCodec::DecodeFile(std::string(CHAINLIGHT_BINARY_DIR) + "/assets/art/gallery/bizhi.png", wallpaper));
    cl::SdlFiles files;
    cl::RecordingHost host;
    cl::Services services;
    services.files = &files;
    services.host = &host;
    ASSERT_EQ(ScreenshotFile::Save(services, wallpaper, "Screenshot_202661512300.png"), ScreenshotFile::Result::Saved);
    const fs::path saved = home_ / "Pictures" / "Screenshots" / "Screenshot_202661512300.png";
    ASSERT_TRUE(fs::is_regular_file(saved));
    EXPECT_FALSE(fs::exists(saved.string() + ".tmp"));
    cl::PngReader picture;
    ASSERT_TRUE(picture.Open(saved.string())) << picture.Error();
    EXPECT_EQ(picture.Width(), 720);
    EXPECT_EQ(picture.Height(), 1280);
    std::vector<std::uint8_t> pixels(picture.RowBytes() * 1280u);
    EXPECT_TRUE(picture.ReadImage(pixels.data(), picture.RowBytes())) << picture.Error();
    ASSERT_EQ(host.ScannedFiles().size(), 1u);
    EXPECT_EQ(host.ScannedFiles()[0], saved.string());

    // A pictures folder that cannot be written: nothing is left behind, nothing scanned.
    fs::remove_all(home_ / "Pictures");
    { std::ofstream blocker(home_ / "Pictures"); }   // a file where the folder should be
    // The save needs a Screenshots folder below Pictures, and no folder can be made below a plain
    // file, whatever rights the test runs with.
    EXPECT_EQ(ScreenshotFile::Save(services, wallpaper, "Screenshot_1.png"), ScreenshotFile::Result::WriteFailed);
    // The one entry is from the first save.
    EXPECT_EQ(host.ScannedFiles().size(), 1u);
}

} // namespace
