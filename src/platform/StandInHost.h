#pragma once
#include "platform/AdvertStandIn.h"
#include "platform/Host.h"

#include <cstdio>
#include <string>

namespace cl {

// The stand-in for the phone's host activity that the desktop and the page share: adverts are the
// stand-in adverts (loading, the game's advert card with its skip button, the answer between
// frames), each call and each saved picture logged as a line on `log`; quit and scene loads are
// requests the frame loop picks up after the frame, and the frame loop paces the frames itself.
// The backends add vibration and the window.
class StandInHost : public Host {
public:
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    void CallActivity(const std::string& method, const std::string& argument) override;
    bool HasActivity() const override { return advertsOn_; }
    void SetListener(HostListener* listener) override { adverts_.SetListener(listener); }
    void SetAdvertView(AdvertView* view) override { adverts_.SetView(view); }
    void SkipAdvert() override { adverts_.Skip(); }
    void DeliverAnswers(float dt) override { adverts_.Advance(dt); }
    void ScanMediaFile(const std::string& path) override;
    void Quit() override { quitRequested_ = true; }
    void LoadScene(const std::string& name) override { pendingScene_ = name; }
    void SetTargetFrameRate(int framesPerSecond) override { (void)framesPerSecond; }

    // Off: no activity, as on a platform without an advert host.
    void SetAdvertsOn(bool on) { advertsOn_ = on; }
    bool QuitRequested() const { return quitRequested_; }
    // The scene asked for since the last call, or "".
    std::string TakePendingScene();

protected:
    explicit StandInHost(std::FILE* log) : log_(log) {}
    ~StandInHost() override = default;

private:
    std::FILE* log_;
    AdvertStandIn adverts_;
    bool advertsOn_ = true;
    bool quitRequested_ = false;
    std::string pendingScene_;
};

} // namespace cl
