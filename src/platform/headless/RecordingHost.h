#pragma once
#include <string>
#include <vector>

#include "platform/AdvertStandIn.h"
#include "platform/Host.h"

namespace cl {

// The test host: records every call in order. Its activity answers as the test tells it: answers
// queued with Answer go to the listener at the next delivery (between frames); with the stand-in on,
// advert requests run the same stand-in adverts as the desktop host.
class RecordingHost final : public Host {
public:
    struct Call {
        // "CallActivity:<method>", "ScanMediaFile", "Vibrate", "CopyText", "Quit", "LoadScene",
        // "SetResolution", "SetTargetFrameRate"
        std::string method;
        std::string argument;
    };

    void CallActivity(const std::string& method, const std::string& argument) override;
    bool HasActivity() const override { return hasActivity_; }
    void SetListener(HostListener* listener) override;
    void SetAdvertView(AdvertView* view) override { standIn_.SetView(view); }
    void SkipAdvert() override { standIn_.Skip(); }
    void DeliverAnswers(float dt) override;
    void ScanMediaFile(const std::string& path) override;
    void Vibrate() override;
    // Recorded ("CopyText", the text); the last one is the clipboard's.
    void CopyText(const std::string& text) override;
    const std::string& Clipboard() const { return clipboard_; }
    void Quit() override;
    void LoadScene(const std::string& name) override;
    // The window is the size last set (720 x 1280 at first); SetResolution records the request
    // ("SetResolution", "WxH") and takes the new size.
    bool WindowSize(int& width, int& height) const override;
    void SetResolution(int width, int height) override;
    void SetTargetFrameRate(int framesPerSecond) override;
    void SetWindowSize(int width, int height);
    int TargetFrameRate() const { return targetFrameRate_; }

    // Without an activity the advert bridge only logs (a platform with no advert host).
    void SetHasActivity(bool has) { hasActivity_ = has; }
    // Queues an answer of the activity (a method of the bridge and its argument).
    void Answer(const std::string& method, const std::string& argument);
    // Advert requests run the stand-in adverts (loading, the game's advert card, the answer).
    void UseStandIn(bool on) { useStandIn_ = on; }
    HostListener* Listener() const { return listener_; }
    const AdvertStandIn& StandIn() const { return standIn_; }

    const std::vector<Call>& Calls() const { return calls_; }
    // Activity calls only (method, argument), in order.
    const std::vector<Call>& ActivityCalls() const { return activity_; }
    int CountActivity(const std::string& method) const;
    int VibrateCount() const { return vibrations_; }
    bool QuitRequested() const { return quit_; }
    const std::vector<std::string>& SceneLoads() const { return sceneLoads_; }
    const std::vector<std::string>& ScannedFiles() const { return scanned_; }
    void Clear();

private:
    bool hasActivity_ = true;
    bool useStandIn_ = false;
    HostListener* listener_ = nullptr;
    std::vector<Call> answers_;
    AdvertStandIn standIn_;
    std::vector<Call> calls_;
    std::vector<Call> activity_;
    std::vector<std::string> sceneLoads_;
    std::vector<std::string> scanned_;
    int vibrations_ = 0;
    std::string clipboard_;
    bool quit_ = false;
    int windowWidth_ = 720;
    int windowHeight_ = 1280;
    int targetFrameRate_ = 0;
};

} // namespace cl
