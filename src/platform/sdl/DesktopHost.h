#pragma once
#include "platform/Host.h"

#include <string>

struct _SDL_GameController;

namespace cl {

// The desktop stand-in for the phone's host activity: advert calls are logged, vibration is a
// controller rumble, quit and scene loads are requests the frame loop picks up after the frame.
class DesktopHost final : public Host {
public:
    DesktopHost() = default;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void CallActivity(const std::string& method, const std::string& argument) override;
    void ScanMediaFile(const std::string& path) override;
    void Vibrate() override;
    void Quit() override { quitRequested_ = true; }
    void LoadScene(const std::string& name) override { pendingScene_ = name; }

    // The controller that rumbles, or null; owned by the caller.
    void SetController(_SDL_GameController* controller) { controller_ = controller; }

    bool QuitRequested() const { return quitRequested_; }
    // The scene asked for since the last call, or "".
    std::string TakePendingScene();

private:
    _SDL_GameController* controller_ = nullptr;
    bool quitRequested_ = false;
    std::string pendingScene_;
};

} // namespace cl
