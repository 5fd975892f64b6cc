#pragma once
#include "platform/AdvertView.h"
#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// The advert a host without an advert network shows: a full-screen card that says what it stands
// for, counts down its seconds and has a skip button. The host drives it; the skip button tells
// the host, which answers a rewarded advert as not watched. While it is up the game's time stands
// still.
class ViewStandInAd : public cl::Behaviour, public cl::AdvertView {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    cl::Node* card = nullptr;       // everything shown; hidden between adverts
    cl::Node* textKind = nullptr;   // what the advert is for
    cl::Node* textTime = nullptr;   // the countdown
    cl::Node* btnSkip = nullptr;

    bool rewarded = false;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void OnDestroy() override;

    void ShowAdvert(bool _rewarded) override;
    void SetAdvertTimeLeft(float seconds) override;
    void HideAdvert() override;
    void ClickSkip();

private:
    // Game time stands still while the card is up.
    void HoldTime(bool hold);
    bool timeHeld_ = false;
};
