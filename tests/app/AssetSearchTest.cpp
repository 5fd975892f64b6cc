#include "app/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(AssetSearch, BuildTreeInstallTreeAndGivenFolder) {
    const fs::path root = fs::temp_directory_path() / ("chainlight_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // build/: bin/ beside assets/; prefix/: bin/ beside share/chainlight; both/: the build tree
    // wins; bare/: nothing; empty/: asset folders without art or fonts are not asset folders.
    for (const char* d : {"build/bin", "build/assets/art", "prefix/bin", "prefix/share/chainlight/fonts",
                          "both/bin", "both/assets/fonts", "both/share/chainlight/art", "bare/bin",
                          "empty/bin", "empty/assets/sfx", "given/fonts"})
        fs::create_directories(root / d);

    struct Case { const char* given; const char* bin; const char* expected; };
    const Case cases[] = {
        {"", "build/bin", "build/assets"},
        {"", "prefix/bin", "prefix/share/chainlight"},
        {"", "both/bin", "both/assets"},
        {"", "bare/bin", ""},
        {"", "empty/bin", ""},
        {"given", "bare/bin", "given"},
        {"given", "build/bin", "given"},          // --assets overrides the search
        {"missing", "build/bin", ""},             // ... and is not silently replaced by it
        {"build/assets/art", "bare/bin", ""},      // a folder inside the assets is not the assets
    };
    for (const Case& c : cases) {
        const std::string given = *c.given ? (root / c.given).string() : "";
        const std::string found = App::FindAssetsFrom(given, (root / c.bin).string());
        const std::string expected = *c.expected ? fs::weakly_canonical(root / c.expected).string() : "";
        EXPECT_EQ(found.empty() ? "" : fs::weakly_canonical(found).string(), expected) << c.given << " " << c.bin;
    }
    fs::remove_all(root);
}

} // namespace
