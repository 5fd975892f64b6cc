#pragma once
#include <string>

namespace cl {

// Where the host activity's answers go: the scene object that carries the advert bridge. The host
// calls one of its methods by name ("SuccessRewardAd", "FailedRewardAd", "ShowLoad", "HideLoad")
// with one text argument, on the main thread between frames.
class HostListener {
public:
    virtual void OnHostAnswer(const std::string& method, const std::string& argument) = 0;

protected:
    ~HostListener() = default;
};

} // namespace cl
