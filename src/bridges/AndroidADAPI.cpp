/*
 * Carries advert requests from the game to the host activity and turns the host's named answers
 * back into calls on the game. The requests all pass through one forwarding function, which does
 * nothing until Start has found an activity. Answers come in by name, are matched against a table
 * and end in a handler; a rewarded success is matched a second time, by its tag, to choose the
 * grant. Energy is paid here, while the other rewards go to the wired AdvertRewards, so the scene
 * references must be set before an answer arrives.
 */
#include "bridges/AndroidADAPI.h"

#include <functional>
#include <string>
#include <utility>

#include "bridges/AdvertRewards.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

AndroidADAPI* AndroidADAPI::instance = nullptr;

namespace {

// The energy level above which the refill stops (the screen manager's cap).
constexpr int EnergyCap = 200;

} // namespace

void AndroidADAPI::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("AndroidADAPI");
    check.Need(viewLoadAd, "viewLoadAd");
    check.Need(rewards, "rewards");
    for (std::size_t i = 0; i < textATP.size(); ++i) {
        check.Need(textATP[i], "textATP[" + std::to_string(i) + "]");
        check.Need(textATPTime[i], "textATPTime[" + std::to_string(i) + "]");
    }
}

void AndroidADAPI::Awake() { instance = this; }

// Listening does not depend on an activity: any host gets the listener, while the activity pointer
// stays null if the host reports none, which turns the requests into no-ops.
void AndroidADAPI::Start() {
    cl::Host* host = GetServices().host;
    if (!host) return;
    host->SetListener(this);
    if (host->HasActivity()) activity = host;
}

void AndroidADAPI::OnDestroy() {
    // The host keeps a plain pointer to this bridge, so it is cleared before the object goes away.
    if (cl::Host* host = GetServices().host) host->SetListener(nullptr);
    // A bridge that registered later keeps its place, because only the bridge's own registration
    // is cleared.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- requests

void AndroidADAPI::Request(const std::string& method, const std::string& argument) {
    if (activity) activity->CallActivity(method, argument);
}

void AndroidADAPI::ShowBannerAd() { Request("ShowBannerAd", ""); }

void AndroidADAPI::ShowInterstitialAd() { Request("ShowInterstitialAd", ""); }

void AndroidADAPI::ShowViewExit() { Request("ShowViewExit", ""); }

void AndroidADAPI::HideViewExit() { Request("HideViewExit", ""); }

void AndroidADAPI::ShowRewardAd(const std::string& _value) { Request("ShowRewardAd", _value); }

// ---------------------------------------------------------------- answers

void AndroidADAPI::OnHostAnswer(const std::string& method, const std::string& argument) {
    using Handler = void (AndroidADAPI::*)(const std::string&);
    // A new answer needs its exact, case-sensitive name here and a handler taking one string; the
    // first match receives the argument and ends the search.
    static const std::pair<const char*, Handler> answers[] = {
        {"SuccessRewardAd", &AndroidADAPI::SuccessRewardAd},
        {"FailedRewardAd", &AndroidADAPI::FailedRewardAd},
        {"ShowLoad", &AndroidADAPI::ShowLoad},
        {"HideLoad", &AndroidADAPI::HideLoad},
    };
    for (const auto& [name, handler] : answers)
        if (method == name) return (this->*handler)(argument);
    cl::LogOnce("advert answer " + method, "advert host: unknown answer '" + method + "'");
}

void AndroidADAPI::SuccessRewardAd(const std::string& value) {
    // Tag "1" pays the energy before the start runs again, so the start meets the raised amount.
    // Tag "2" has no entry and falls through without effect.
    static const std::pair<const char*, std::function<void(AndroidADAPI&)>> grants[] = {
        {"0", [](AndroidADAPI& a) { a.GetATP(); }},
        {"1", [](AndroidADAPI& a) { a.GetATP(); a.rewards->RewardStart(); }},
        {"3", [](AndroidADAPI& a) { a.rewards->ReplayGame(); }},
        {"4", [](AndroidADAPI& a) { a.rewards->RewardWinHelp(); }},
        {"5", [](AndroidADAPI& a) { a.rewards->UseItemAD(); }},
        {"6", [](AndroidADAPI& a) { a.rewards->SuccessClickStarAD(); }},
    };
    for (const auto& [tag, grant] : grants)
        if (value == tag) return grant(*this);
}

// Asking for an advert changes nothing in the bridge, so a failure has nothing to undo.
void AndroidADAPI::FailedRewardAd(const std::string& _value) { (void)_value; }

void AndroidADAPI::ShowLoad(const std::string& _value) {
    (void)_value;
    viewLoadAd->SetActive(true);
}

void AndroidADAPI::HideLoad(const std::string& _value) {
    (void)_value;
    viewLoadAd->SetActive(false);
}

void AndroidADAPI::GetATP() {
    LocalData& ld = LocalData::GetInstance();
    ld.ATP += RewardEnergy;
    // The comparison is strict: 180 + 20 = 200 leaves the countdowns alone, while 190 + 20 = 210
    // hides both and restarts the period. The amount itself is not cut back to the cap.
    if (ld.ATP > EnergyCap) {
        for (cl::Node* n : textATPTime) n->SetActive(false);
        rewards->RestartEnergyCountdown();
    }
    for (cl::Node* n : textATP)
        if (cl::Text* t = n->GetText()) t->SetText(std::to_string(ld.ATP));
}
