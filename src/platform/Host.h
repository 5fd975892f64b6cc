#pragma once
#include <string>

namespace cl {

class AdvertView;
class HostListener;

// The host around the game: on a phone the activity that shows adverts, on the desktop a small
// stand-in. Callbacks from the host into the game arrive through the advert bridge object.
class Host {
public:
    virtual ~Host() = default;

    // Calls a named method of the host activity ("ShowRewardAd" with a reward tag, "ShowBannerAd", …).
    virtual void CallActivity(const std::string& method, const std::string& argument) = 0;
    // Whether there is an activity that shows adverts; without one the advert bridge only logs.
    virtual bool HasActivity() const { return false; }
    // The object the activity answers (the advert bridge), or null; it must outlive its registration.
    virtual void SetListener(HostListener* listener) { (void)listener; }
    // The game's drawing of a stand-in advert, for hosts that show one; null to unregister.
    virtual void SetAdvertView(AdvertView* view) { (void)view; }
    // The stand-in advert's skip button was pressed.
    virtual void SkipAdvert() {}
    // Called by the frame loop between frames with the frame's time: the host's own timeline
    // advances and its answers are delivered to the listener.
    virtual void DeliverAnswers(float dt) { (void)dt; }
    // Hands a saved picture to the system's media index.
    virtual void ScanMediaFile(const std::string& path) = 0;
    // A short device vibration (desktop: controller rumble when a controller is present).
    virtual void Vibrate() = 0;
    // Puts a line of text on the system's clipboard, where there is one.
    virtual void CopyText(const std::string& text) { (void)text; }
    // Ends the application after the current frame (progress is saved by the caller first).
    virtual void Quit() = 0;
    // Switches to the named scene after the current frame.
    virtual void LoadScene(const std::string& name) = 0;

    // The size of the game's window (in screen points); false where there is no resizable window.
    virtual bool WindowSize(int& width, int& height) const = 0;
    // Asks for a windowed size; the host fits it to the screen or ignores it.
    virtual void SetResolution(int width, int height) = 0;
    // The frame rate the game would like; hosts that pace frames themselves ignore it.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

} // namespace cl
