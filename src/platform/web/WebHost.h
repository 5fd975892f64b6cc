#pragma once
#include "platform/AdvertStandIn.h"
#include "platform/Host.h"

#include <string>

namespace cl {

// The page's stand-in for the phone's host activity, answering as the desktop's does: adverts are
// the stand-in adverts (loading, the game's advert card with its skip button, the answer between
// frames), each call logged to the browser's console; vibration is the device's where the browser
// offers it, quit and scene loads are requests the frame loop picks up after the frame. The page
// has no window of its own to size, and the browser paces the frames.
class WebHost final : public Host {
public:
    WebHost() = default;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void CallActivity(const std::string& method, const std::string& argument) override;
    bool HasActivity() const override { return true; }
    void SetListener(HostListener* listener) override { adverts_.SetListener(listener); }
    void SetAdvertView(AdvertView* view) override { adverts_.SetView(view); }
    void SkipAdvert() override { adverts_.Skip(); }
    void DeliverAnswers(float dt) override { adverts_.Advance(dt); }
    void ScanMediaFile(const std::string& path) override;
    void Vibrate() override;
    void Quit() override { quitRequested_ = true; }
    void LoadScene(const std::string& name) override { pendingScene_ = name; }
    bool WindowSize(int& width, int& height) const override;
    void SetResolution(int width, int height) override;
    void SetTargetFrameRate(int framesPerSecond) override { (void)framesPerSecond; }

    bool QuitRequested() const { return quitRequested_; }
    // The scene asked for since the last call, or "".
    std::string TakePendingScene();

private:
    AdvertStandIn adverts_;
    bool quitRequested_ = false;
    std::string pendingScene_;
};

} // namespace cl
