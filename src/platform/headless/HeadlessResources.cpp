/*
 * Answers resource queries from name tables instead of loaded assets. The tables are filled by a
 * folder scan in the constructor or by the Add methods, and a name that is not found goes through
 * NoteMissing. Pictures are the exception: they are decoded from disk when asked for. Screen reads
 * are a two-step exchange, RequestScreen and then TakeScreen.
 */
#include "platform/headless/HeadlessResources.h"

#include <filesystem>
#include <system_error>

#include "platform/Log.h"
#include "platform/PngCodec.h"

namespace cl {
namespace {

// Adds every file under root/sub with the extension, by its path relative to root/sub without it.
template <class AddFn>
void Scan(const std::filesystem::path& base, const std::string& extension, AddFn add) {
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec)) return;
    // A failed increment ends the scan and keeps the names added so far. An error on a single file
    // only skips that file, because the next increment overwrites ec.
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), base, ec);
        if (ec) continue;
        // Drops the last extension alone, and generic_string writes forward slashes on each
        // platform: base/ui/ok.png becomes "ui/ok".
        rel.replace_extension();
        add(rel.generic_string());
    }
}

} // namespace

HeadlessResources::HeadlessResources(const std::string& assetDir) : pictureFolder_(assetDir) {
    const std::filesystem::path root(assetDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        Log("resources: asset folder not found: " + assetDir);
        return;
    }
    // The files are not opened here, so scanned textures get AddTexture's default size of 100 ×
    // 100.
    Scan(root / "art", ".png", [this](const std::string& n) { AddTexture(n); });
    Scan(root / "sfx", ".wav", [this](const std::string& n) { AddSound(n); });
}

void HeadlessResources::AddTexture(const std::string& name, float width, float height) {
    textures_[name] = {width, height};
}

void HeadlessResources::AddSound(const std::string& name) { sounds_.insert(name); }

void HeadlessResources::NoteMissing(const std::string& kind, const std::string& name) {
    // The set's insert reports whether the key is new, which limits the log to one line per kind
    // and name.
    if (missing_.insert(kind + ":" + name).second) Log("resources: missing " + kind + " '" + name + "'");
}

bool HeadlessResources::HasTexture(const std::string& name) {
    if (acceptAll_ || textures_.count(name)) return true;
    NoteMissing("texture", name);
    return false;
}

bool HeadlessResources::HasSound(const std::string& name) {
    if (acceptAll_ || sounds_.count(name)) return true;
    NoteMissing("sound", name);
    return false;
}

bool HeadlessResources::TextureSize(const std::string& name, float& width, float& height) {
    if (acceptAll_) {
        width = height = 100.0f;
        return true;
    }
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        NoteMissing("texture", name);
        return false;
    }
    width = it->second.first;
    height = it->second.second;
    return true;
}

bool HeadlessResources::ReadPicture(const std::string& name, Image& out) {
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        out = it->second;
        return true;
    }
    // Added pictures win over files. A name containing ".." is not looked up on disk and counts as
    // missing.
    if (!pictureFolder_.empty() && name.find("..") == std::string::npos &&
        PngCodec::DecodeFile(pictureFolder_ + "/art/" + ArtFileOf(name) + ".png", out))
        return true;
    NoteMissing("picture", name);
    return false;
}

void HeadlessResources::RequestScreen() {
    ++screenRequests_;
    screenAsked_ = true;
}

bool HeadlessResources::TakeScreen(Image& out) {
    // Without a screen the request stays pending, so a later call can still succeed once SetScreen
    // has supplied one.
    if (!screenAsked_ || screen_.Empty()) return false;
    // One take answers all requests made so far: two requests give a count of 2 but one picture.
    screenAsked_ = false;
    out = screen_;
    return true;
}

} // namespace cl
