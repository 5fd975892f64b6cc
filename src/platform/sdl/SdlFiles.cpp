/*
 * Picks the folders for preferences and pictures and writes files so that a reader finds either
 * the old contents or the new ones. Both folder lookups return paths ending in a slash, so a file
 * name can be appended directly. The preference folder is worked out on the first call and kept in
 * prefDir_, while the pictures folder is looked up again on each call.
 */
#include "SdlFiles.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace cl {
namespace {

// An empty path stays empty, since adding a slash would turn it into the root folder.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at
        // offset 4 with 6 left. An interrupted call is retried, and a zero result counts as
        // failure so the loop cannot spin.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

SdlFiles::SdlFiles(std::string dataDir) : dataDir_(std::move(dataDir)) {}

std::string SdlFiles::PreferenceDir() {
    if (!prefDir_.empty()) return prefDir_;
    if (!dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        prefDir_ = WithSlash(dataDir_);
    } else if (char* p = SDL_GetPrefPath("chainlight", "chainlight")) {
        prefDir_ = p;
        SDL_free(p);
    } else {
        std::fprintf(stderr, "chainlight: no preference folder (%s), using the current folder\n", SDL_GetError());
        prefDir_ = "./";
    }
    return prefDir_;
}

std::string SdlFiles::PicturesDir() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return WithSlash(xdg);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    // The desktop's own choice: XDG_PICTURES_DIR="$HOME/…" in the user-dirs file.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirsFile = (config && *config ? std::string(config) : std::string(home) + "/.config") + "/user-dirs.dirs";
    if (std::FILE* f = std::fopen(dirsFile.c_str(), "r")) {
        std::string found;
        char line[1024];
        while (found.empty() && std::fgets(line, sizeof line, f)) {
            std::string l(line);
            const std::string key = "XDG_PICTURES_DIR=\"";
            if (l.compare(0, key.size(), key) != 0) continue;
            const std::size_t end = l.find('"', key.size());
            if (end == std::string::npos) continue;
            std::string value = l.substr(key.size(), end - key.size());
            // With HOME=/home/u, "$HOME/Art" drops its first five characters and becomes
            // "/home/u/Art". A value that is still not absolute is passed over.
            if (value.compare(0, 5, "$HOME") == 0) value = std::string(home) + value.substr(5);
            if (!value.empty() && value[0] == '/') found = value;
        }
        std::fclose(f);
        if (!found.empty()) return WithSlash(found);
    }
    return WithSlash(std::string(home) + "/Pictures");
}

bool SdlFiles::WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data is synced before the rename, so the final name does not come to point at contents
    // not yet on disk.
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace cl
