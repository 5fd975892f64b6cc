#pragma once
#include "platform/Files.h"

namespace cl {

// Files in the page: the game's memory file system. Progress does not live in a file here (it is
// in the browser's storage), and there is no pictures folder, so no wallpaper is written.
class WebFiles final : public Files {
public:
    std::string PreferenceDir() override { return "/home/web_user/"; }
    std::string PicturesDir() override { return ""; }
    bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) override;
};

} // namespace cl
