#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Image.h"

// Saves a capture of the whole screen into the pictures folder, named as the gallery names its
// wallpaper. Nothing on screen calls it; it is there to be bound to a control.
class CaptureScreenshotMgr : public cl::Behaviour {
public:
    void CaptureScreenshot(const std::string& name);
    // The path of the last capture saved ("" before one, or where nothing could be written).
    const std::string& LastSaved() const { return lastSaved_; }

private:
    void CutImage();
    void CutImage2();
    void CutImage3();
    std::string saveName_;
    std::string lastSaved_;
    cl::Image screen_;
};
