#include "gallery/CaptureScreenshotMgr.h"

#include "gallery/ScreenshotFile.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Services.h"

void CaptureScreenshotMgr::CaptureScreenshot(const std::string& name) {
    (void)name;   // named by the moment, as the gallery's pictures are
    saveName_ = ScreenshotFile::GetCurTime(GetServices().clock->Now());
    Invoke("CutImage", 0.0f, [this] { CutImage(); });
}

void CaptureScreenshotMgr::CutImage() {
    // The frame being drawn now is read once it is drawn.
    if (!GetServices().resources) return;
    GetServices().resources->RequestScreen();
    Invoke("CutImage2", 0.0f, [this] { CutImage2(); });
}

void CaptureScreenshotMgr::CutImage2() {
    screen_ = cl::Image{};
    // Without a drawn screen (a headless run) there is nothing to save.
    if (!GetServices().resources->TakeScreen(screen_)) return;
    Invoke("CutImage3", 0.0f, [this] { CutImage3(); });
}

void CaptureScreenshotMgr::CutImage3() {
    if (ScreenshotFile::Save(GetServices(), screen_, saveName_) == ScreenshotFile::Result::Saved)
        lastSaved_ = ScreenshotFile::PathOf(GetServices(), saveName_);
    screen_ = cl::Image{};
}
