#pragma once

namespace cl {
class Node;
}
class CaptureScreenshotMgr;
class UIManager;
class ViewPin;

// Builds the picture gallery (nine pictures with their covers and thresholds, the quota and the
// exchange texts, the wallpaper preview) as the screen manager's gallery root, and the screen
// capture component.
class GalleryScreen {
public:
    struct Built {
        ViewPin* gallery = nullptr;
        CaptureScreenshotMgr* capture = nullptr;
    };
    static Built Build(cl::Node& canvas, UIManager& ui);
};
