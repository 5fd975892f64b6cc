#pragma once
#include <string>

namespace cl {
struct Image;
struct LocalDateTime;
struct Services;
}

// Where saved pictures go and how they are named: "Screenshot_" and the local date and time, in
// the "Screenshots" folder of the user's pictures folder, written whole or not at all and then
// handed to the system's media index.
class ScreenshotFile {
public:
    ScreenshotFile() = delete;

    static constexpr const char* Folder = "Screenshots/";

    enum class Result { Saved, NoPicturesFolder, NothingToSave, WriteFailed };

    // "Screenshot_" + year, month, day, hour, minute and second as plain numbers + ".png".
    static std::string GetCurTime(const cl::LocalDateTime& now);
    // The full path of a file name; "" where the platform has no pictures folder.
    static std::string PathOf(cl::Services& services, const std::string& fileName);
    // Encodes the picture as PNG and writes it (replacing a file of that name); a written file is
    // handed to the media index.
    static Result Save(cl::Services& services, const cl::Image& picture, const std::string& fileName);
};
