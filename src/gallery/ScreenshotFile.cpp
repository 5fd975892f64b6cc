/*
 * Names a picture by a moment, works out its path and writes it there as PNG. Save goes through
 * folder, encoding, writing and media index in that order and leaves at the first failure, so the
 * index is told only of files that were written.
 */
#include "gallery/ScreenshotFile.h"

#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PngCodec.h"
#include "platform/Services.h"

// Nothing is padded with zeros: 5 March 2024, 09:07:02 gives "Screenshot_202435972.png", so names
// do not sort by time.
std::string ScreenshotFile::GetCurTime(const cl::LocalDateTime& now) {
    return "Screenshot_" + std::to_string(now.year) + std::to_string(now.month) + std::to_string(now.day) +
           std::to_string(now.hour) + std::to_string(now.minute) + std::to_string(now.second) + ".png";
}

std::string ScreenshotFile::PathOf(cl::Services& services, const std::string& fileName) {
    const std::string root = services.files ? services.files->PicturesDir() : "";
    if (root.empty()) return "";
    // Joined as plain text: Folder ends in its own slash, and root has to bring one too.
    return root + Folder + fileName;
}

ScreenshotFile::Result ScreenshotFile::Save(cl::Services& services, const cl::Image& picture, const std::string& fileName) {
    const std::string path = PathOf(services, fileName);
    if (path.empty()) {
        cl::LogOnce("pictures-folder", "pictures: no pictures folder on this platform, nothing saved");
        return Result::NoPicturesFolder;
    }
    const std::vector<std::uint8_t> png = cl::PngCodec::Encode(picture);
    if (png.empty()) {
        cl::Log("pictures: nothing to save as " + path);
        return Result::NothingToSave;
    }
    // No null test is needed for files here, since PathOf gives a non-empty path only when it
    // exists.
    if (!services.files->WriteFile(path, png)) {
        cl::Log("pictures: cannot write " + path);
        return Result::WriteFailed;
    }
    if (services.host) services.host->ScanMediaFile(path);
    return Result::Saved;
}
