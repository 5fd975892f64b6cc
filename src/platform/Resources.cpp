#include "platform/Resources.h"

namespace cl {

std::string Resources::ArtFileOf(const std::string& name) {
    static const std::string logoPrefix = "MaterialTexture/";
    if (name.compare(0, logoPrefix.size(), logoPrefix) == 0) return "logo/" + name.substr(logoPrefix.size());
    if (name == "bizhi") return "gallery/bizhi";
    return name;
}

} // namespace cl
