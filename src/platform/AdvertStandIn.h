#pragma once
#include <deque>
#include <string>
#include <vector>

namespace cl {

class AdvertView;
class HostListener;

// What a host without an advert network does with the advert requests, the same on every backend:
// a rewarded advert ("ShowRewardAd" with its tag) shows the loading overlay (ShowLoad) for a
// moment, then the game's stand-in advert for a few seconds, and answers SuccessRewardAd with the
// tag it received, or FailedRewardAd when it is skipped; an interstitial ("ShowInterstitialAd")
// shows the stand-in without a reward. Requests made while one runs wait their turn, each with
// its own answer. Answers are held until Advance delivers them, between frames.
class AdvertStandIn {
public:
    static constexpr float LoadSeconds = 1.0f;
    static constexpr float RewardedSeconds = 5.0f;
    static constexpr float InterstitialSeconds = 3.0f;

    void SetListener(HostListener* listener) { listener_ = listener; }
    void SetView(AdvertView* view);
    // Takes an activity call; methods that are not adverts are ignored.
    void Request(const std::string& method, const std::string& argument);
    void Skip();
    // Moves the timeline on by dt and delivers what became due.
    void Advance(float dt);

    bool Busy() const { return current_.kind != Kind::None || !waiting_.empty(); }
    bool Showing() const { return current_.kind != Kind::None && current_.shown; }

private:
    enum class Kind { None, Rewarded, Interstitial };
    struct Advert {
        Kind kind = Kind::None;
        std::string tag;
        float time = 0.0f;     // seconds since it began
        bool shown = false;    // past the loading overlay, the card is up
    };
    struct Answer {
        std::string method, argument;
    };

    void Begin();
    void Finish(bool watched);
    void Deliver();

    HostListener* listener_ = nullptr;
    AdvertView* view_ = nullptr;
    Advert current_;
    std::deque<Advert> waiting_;
    std::vector<Answer> answers_;
};

} // namespace cl
