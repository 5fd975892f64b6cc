#include "screens/ViewStandInAd.h"

#include <cmath>
#include <string>

#include "bridges/AudioManager.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Wiring.h"

namespace {

void SetText(cl::Node& node, const std::string& text) {
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

} // namespace

void ViewStandInAd::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ViewStandInAd");
    check.Need(card, "card");
    check.Need(textKind, "textKind");
    check.Need(textTime, "textTime");
    check.Need(btnSkip, "btnSkip");
}

void ViewStandInAd::Awake() {
    if (cl::Host* host = GetServices().host) host->SetAdvertView(this);
}

void ViewStandInAd::OnDestroy() {
    if (cl::Host* host = GetServices().host) host->SetAdvertView(nullptr);
    HoldTime(false);
}

void ViewStandInAd::HoldTime(bool hold) {
    // A phone pauses the game under its advert: the board's countdowns, its delayed steps and its
    // shots wait, and everything goes on where it was once the card closes. The host counts the
    // advert on frame time, so it runs on; the skip button is input, which time does not hold.
    if (hold == timeHeld_) return;
    if (hold) GetScene().HoldTime();
    else GetScene().ReleaseTime();
    timeHeld_ = hold;
}

void ViewStandInAd::ShowAdvert(bool _rewarded) {
    rewarded = _rewarded;
    card->SetActive(true);
    SetText(*textKind, rewarded ? "Watch to the end for your reward" : "The forest goes on in a moment");
    SetText(*textTime, "");
    HoldTime(true);
}

void ViewStandInAd::SetAdvertTimeLeft(float seconds) {
    // Rounded up, so 4.2 shows 5 and 0 appears only when no time is left.
    const int whole = static_cast<int>(std::ceil(seconds));
    SetText(*textTime, (rewarded ? "Reward in " : "Closes in ") + std::to_string(whole) + " s");
}

void ViewStandInAd::HideAdvert() {
    card->SetActive(false);
    HoldTime(false);
}

void ViewStandInAd::ClickSkip() {
    if (!card->ActiveInHierarchy()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    if (cl::Host* host = GetServices().host) host->SkipAdvert();
}
