#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/Resources.h"

namespace cl {

// Resources without a renderer: answers from names given by the test and/or from the files of an
// asset folder (art/<name>.png for textures, sfx/<name>.wav for sounds). A missing name logs once
// and is remembered so tests can list what the game asked for and did not find.
class HeadlessResources final : public Resources {
public:
    HeadlessResources() = default;
    // Scans `assetDir` (for example build/assets) once.
    explicit HeadlessResources(const std::string& assetDir);

    void AddTexture(const std::string& name, float width = 100.0f, float height = 100.0f);
    void AddSound(const std::string& name);
    // When set, every name is present (size 100 × 100) and nothing is logged.
    void SetAcceptAll(bool accept) { acceptAll_ = accept; }

    bool HasTexture(const std::string& name) override;
    bool HasSound(const std::string& name) override;
    bool TextureSize(const std::string& name, float& width, float& height) override;

    const std::set<std::string>& Missing() const { return missing_; }

private:
    void NoteMissing(const std::string& kind, const std::string& name);
    std::map<std::string, std::pair<float, float>> textures_;
    std::set<std::string> sounds_;
    std::set<std::string> missing_;
    bool acceptAll_ = false;
};

} // namespace cl
