#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/Image.h"
#include "platform/Resources.h"

namespace cl {

// Resources without a renderer: answers from names given by the test and/or from the files of an
// asset folder (art/<name>.png for textures, sfx/<name>.wav for sounds). A missing name logs once
// and is remembered so tests can list what the game asked for and did not find.
class HeadlessResources final : public Resources {
public:
    HeadlessResources() = default;
    // Scans `assetDir` (for example build/assets) once; its pictures can then be read.
    explicit HeadlessResources(const std::string& assetDir);

    void AddTexture(const std::string& name, float width = 100.0f, float height = 100.0f);
    void AddSound(const std::string& name);
    // When set, every name is present (size 100 × 100) and nothing is logged.
    void SetAcceptAll(bool accept) { acceptAll_ = accept; }
    // Pictures are read from the art files of this asset folder (as the real backend reads them).
    void SetPictureFolder(const std::string& assetDir) { pictureFolder_ = assetDir; }
    void AddPicture(const std::string& name, Image picture) { pictures_[name] = std::move(picture); }
    // What the screen shows when the game asks to read it; empty = there is no screen to read.
    void SetScreen(Image screen) { screen_ = std::move(screen); }
    int ScreenRequests() const { return screenRequests_; }

    bool HasTexture(const std::string& name) override;
    bool HasSound(const std::string& name) override;
    bool TextureSize(const std::string& name, float& width, float& height) override;
    bool ReadPicture(const std::string& name, Image& out) override;
    void RequestScreen() override;
    bool TakeScreen(Image& out) override;

    const std::set<std::string>& Missing() const { return missing_; }

private:
    void NoteMissing(const std::string& kind, const std::string& name);
    std::map<std::string, std::pair<float, float>> textures_;
    std::set<std::string> sounds_;
    std::set<std::string> missing_;
    bool acceptAll_ = false;
    std::string pictureFolder_;
    std::map<std::string, Image> pictures_;
    Image screen_;
    bool screenAsked_ = false;
    int screenRequests_ = 0;
};

} // namespace cl
