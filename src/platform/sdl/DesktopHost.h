#pragma once
#include "platform/AdvertStandIn.h"
#include "platform/Host.h"

#include <string>

struct _SDL_GameController;

namespace cl {

// The desktop stand-in for the phone's host activity: adverts are the stand-in adverts (loading,
// the game's advert card with its skip button, the answer between frames), or with adverts off
// there is no activity at all; vibration is a controller rumble, quit and scene loads are
// requests the frame loop picks up after the frame.
class DesktopHost final : public Host {
public:
    DesktopHost() = default;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void CallActivity(const std::string& method, const std::string& argument) override;
    bool HasActivity() const override { return advertsOn_; }
    void SetListener(HostListener* listener) override { adverts_.SetListener(listener); }
    void SetAdvertView(AdvertView* view) override { adverts_.SetView(view); }
    void SkipAdvert() override { adverts_.Skip(); }
    void DeliverAnswers(float dt) override { adverts_.Advance(dt); }
    // Off: no activity, as on a platform without an advert host (--ads off).
    void SetAdvertsOn(bool on) { advertsOn_ = on; }
    void ScanMediaFile(const std::string& path) override;
    void Vibrate() override;
    void Quit() override { quitRequested_ = true; }
    void LoadScene(const std::string& name) override { pendingScene_ = name; }
    // The program's window while it is a plain window (not full screen, not maximised).
    bool WindowSize(int& width, int& height) const override;
    // Resizes the plain window, fitted into the usable area of its display with the asked shape;
    // a size the window manager keeps refusing is asked for once.
    void SetResolution(int width, int height) override;
    // The frame loop keeps to the display's rate (and recordings to 60 frames a second).
    void SetTargetFrameRate(int framesPerSecond) override { (void)framesPerSecond; }

    // The controller that rumbles, or null; owned by the caller.
    void SetController(_SDL_GameController* controller) { controller_ = controller; }

    bool QuitRequested() const { return quitRequested_; }
    // The scene asked for since the last call, or "".
    std::string TakePendingScene();

private:
    AdvertStandIn adverts_;
    bool advertsOn_ = true;
    _SDL_GameController* controller_ = nullptr;
    bool quitRequested_ = false;
    std::string pendingScene_;
    int askedWidth_ = 0, askedHeight_ = 0;     // the last size asked for
    int sizeAtAskWidth_ = 0, sizeAtAskHeight_ = 0;   // the window's size when it was asked
};

} // namespace cl
