/*
 * Maps asset names to art files and checks names and sound files.
 */
#include "platform/Resources.h"

#include "platform/Log.h"

#include <filesystem>
#include <system_error>

namespace cl {

std::string Resources::ArtFileOf(const std::string& name) {
    static const std::string logoPrefix = "MaterialTexture/";
    // "MaterialTexture/7" gives "logo/7".
    if (name.compare(0, logoPrefix.size(), logoPrefix) == 0) return "logo/" + name.substr(logoPrefix.size());
    if (name == "bizhi") return "gallery/bizhi";
    return name;
}

bool Resources::SafeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    // Any ".." is refused, even inside a part such as "a..b".
    return name.find("..") == std::string::npos && name.find('\\') == std::string::npos;
}

bool Resources::SoundFileExists(const std::string& name, const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw, so a failed lookup counts as missing.
    if (SafeName(name) && std::filesystem::is_regular_file(path, ec)) return true;
    LogOnce("sound:" + name, "missing sound '" + name + "'");
    return false;
}

} // namespace cl
