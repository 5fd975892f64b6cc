#pragma once
#include "platform/Files.h"

#include <string>

namespace cl {

// Files on the desktop: the preference folder from SDL (or a folder given on the command line),
// the user's pictures folder, and whole-or-nothing writes.
class SdlFiles final : public Files {
public:
    // dataDir "" = SDL's per-user preference folder.
    explicit SdlFiles(std::string dataDir = "");

    std::string PreferenceDir() override;
    std::string PicturesDir() override;
    bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) override;

private:
    std::string dataDir_;
    std::string prefDir_;
};

} // namespace cl
