#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace cl {

// In-memory files for tests: fixed folders, writes kept in a map, and a switch to make writes fail.
class MemoryFiles final : public Files {
public:
    explicit MemoryFiles(std::string preferenceDir = "/pref/", std::string picturesDir = "/pictures/")
        : preferenceDir_(std::move(preferenceDir)), picturesDir_(std::move(picturesDir)) {}

    std::string PreferenceDir() override { return preferenceDir_; }
    std::string PicturesDir() override { return picturesDir_; }
    bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) override;

    void SetFailWrites(bool fail) { failWrites_ = fail; }
    // "" plays a platform without a pictures folder.
    void SetPicturesDir(std::string dir) { picturesDir_ = std::move(dir); }
    bool Exists(const std::string& path) const { return files_.count(path) != 0; }
    const std::map<std::string, std::vector<unsigned char>>& Written() const { return files_; }

private:
    std::string preferenceDir_;
    std::string picturesDir_;
    std::map<std::string, std::vector<unsigned char>> files_;
    bool failWrites_ = false;
};

} // namespace cl
