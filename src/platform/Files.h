#pragma once
#include <string>
#include <vector>

namespace cl {

// File system access the game needs: where progress lives, where pictures go, safe writes.
class Files {
public:
    virtual ~Files() = default;

    // Per-user folder for the progress store (created on demand), with a trailing '/'.
    virtual std::string PreferenceDir() = 0;
    // The user's pictures folder, with a trailing '/'; "" where the platform has none.
    virtual std::string PicturesDir() = 0;
    // Writes the whole file or nothing: a temporary file beside it is renamed over the target.
    // Creates missing parent folders. Returns false on failure.
    virtual bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) = 0;
};

} // namespace cl
