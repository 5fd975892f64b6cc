#pragma once
#include "platform/StandInHost.h"

namespace cl {

// The page's stand-in for the phone's host activity, answering as the desktop's does, each line
// logged to the browser's console. Vibration is the device's where the browser offers it; the
// page has no window of its own to size.
class WebHost final : public StandInHost {
public:
    WebHost() : StandInHost(stdout) {}

    void Vibrate() override;
    // The page's clipboard (navigator.clipboard, else a copy command on a hidden text field).
    void CopyText(const std::string& text) override;
    bool WindowSize(int& width, int& height) const override;
    void SetResolution(int width, int height) override;
};

} // namespace cl
