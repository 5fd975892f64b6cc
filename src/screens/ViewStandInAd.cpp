/*
 * Registers itself with the host as its advert view and lets the host drive the card: ShowAdvert
 * opens it, SetAdvertTimeLeft rewrites the countdown, HideAdvert closes it. A skip is only passed
 * on; the card stays up until the host hides it.
 */
#include "screens/ViewStandInAd.h"

#include <cmath>
#include <string>

#include "bridges/AudioManager.h"
#include "platform/Host.h"
#include "platform/Node.h"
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
    // Otherwise the host would keep a pointer to a destroyed view.
    if (cl::Host* host = GetServices().host) host->SetAdvertView(nullptr);
}

void ViewStandInAd::ShowAdvert(bool _rewarded) {
    rewarded = _rewarded;
    card->SetActive(true);
    SetText(*textKind, rewarded ? "Watch to the end for your reward" : "The forest goes on in a moment");
    // Clears the previous advert's countdown until the first SetAdvertTimeLeft.
    SetText(*textTime, "");
}

void ViewStandInAd::SetAdvertTimeLeft(float seconds) {
    // Rounded up, so 4.2 shows 5 and 0 appears only when no time is left.
    const int whole = static_cast<int>(std::ceil(seconds));
    SetText(*textTime, (rewarded ? "Reward in " : "Closes in ") + std::to_string(whole) + " s");
}

void ViewStandInAd::HideAdvert() { card->SetActive(false); }

void ViewStandInAd::ClickSkip() {
    if (!card->ActiveInHierarchy()) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySound(AudioManager::SoundButtonClick);
    if (cl::Host* host = GetServices().host) host->SkipAdvert();
}
