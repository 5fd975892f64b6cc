/*
 * Plays requested adverts one at a time on a clock driven by Advance. Request queues them, Begin
 * takes the next, and Finish closes the current one and begins another. Answers gather in answers_
 * until Deliver passes them to the listener. A rewarded advert answers with its loading notices
 * and its result, an interstitial with nothing.
 */
#include "platform/AdvertStandIn.h"

#include "platform/AdvertView.h"
#include "platform/HostListener.h"

namespace cl {

void AdvertStandIn::SetView(AdvertView* view) {
    view_ = view;
    // A view that comes in while an advert is up shows it from now on.
    if (view_ && Showing()) view_->ShowAdvert(current_.kind == Kind::Rewarded);
}

void AdvertStandIn::Request(const std::string& method, const std::string& argument) {
    Advert advert;
    if (method == "ShowRewardAd") advert.kind = Kind::Rewarded;
    else if (method == "ShowInterstitialAd") advert.kind = Kind::Interstitial;
    else return;
    advert.tag = argument;
    waiting_.push_back(std::move(advert));
    // While an advert is up the new one just waits, and Finish begins it.
    if (current_.kind == Kind::None) Begin();
}

void AdvertStandIn::Begin() {
    if (waiting_.empty()) return;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    if (current_.kind == Kind::Rewarded) {
        answers_.push_back({"ShowLoad", ""});
    } else {
        // An interstitial has no loading time and shows at once.
        current_.shown = true;
        if (view_) view_->ShowAdvert(false);
    }
}

void AdvertStandIn::Skip() {
    if (Showing()) Finish(false);
}

void AdvertStandIn::Finish(bool watched) {
    if (view_) view_->HideAdvert();
    if (current_.kind == Kind::Rewarded) answers_.push_back({watched ? "SuccessRewardAd" : "FailedRewardAd", current_.tag});
    // If nothing waits, this leaves Kind::None, which lets the next Request begin directly.
    current_ = {};
    Begin();
}

void AdvertStandIn::Advance(float dt) {
    if (current_.kind != Kind::None) {
        current_.time += dt;
        if (!current_.shown && current_.time >= LoadSeconds) {
            current_.shown = true;
            // The clock restarts so that loading time does not count towards the advert's length.
            current_.time = 0.0f;
            answers_.push_back({"HideLoad", ""});
            if (view_) view_->ShowAdvert(true);
        }
        if (current_.shown) {
            const float length = current_.kind == Kind::Rewarded ? RewardedSeconds : InterstitialSeconds;
            if (current_.time >= length) Finish(true);
            else if (view_) view_->SetAdvertTimeLeft(length - current_.time);
        }
    }
    Deliver();
}

void AdvertStandIn::Deliver() {
    // An answer may lead the game to ask again; those answers wait for the next delivery.
    std::vector<Answer> due;
    // The swap also keeps the loop valid, since a listener that asks again may append to answers_.
    due.swap(answers_);
    for (const Answer& a : due)
        if (listener_) listener_->OnHostAnswer(a.method, a.argument);
}

} // namespace cl
