#pragma once

namespace cl {

// The stand-in advert a host without a real advert network shows, drawn by the game's own nodes:
// a labelled card with a countdown and a skip button (which calls Host::SkipAdvert).
class AdvertView {
public:
    // Opens the card; a rewarded one names its reward, an interstitial is a plain break.
    virtual void ShowAdvert(bool rewarded) = 0;
    // The seconds left until the advert ends by itself.
    virtual void SetAdvertTimeLeft(float seconds) = 0;
    virtual void HideAdvert() = 0;

protected:
    ~AdvertView() = default;
};

} // namespace cl
