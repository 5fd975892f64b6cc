#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"
#include "platform/HostListener.h"

namespace cl {
class Host;
class Node;
}
class AdvertRewards;

// The one link between the game and the host activity that shows adverts. The game asks for an
// advert through one of the five requests; the activity answers through OnHostAnswer, by method
// name, on the main thread between frames. A rewarded advert carries a one-character tag chosen by
// the screen that asked, and its success grants the tag's reward:
//   "0" energy +20 · "1" energy +20, then the level start panel's start again · "3" the lost level
//   replayed · "4" the win help · "5" the item the board remembered · "6" three stars.
// Any other tag is ignored. The bridge keeps no queue and no pending state: an answer that never
// comes grants nothing. Without an activity (a platform with no advert host) every request only
// writes its log line.
class AndroidADAPI : public cl::Behaviour, public cl::HostListener {
public:
    static constexpr int RewardEnergy = 20;

    static AndroidADAPI* instance;
    static AndroidADAPI* GetInstance() { return instance; }

    // The activity, fetched when the bridge starts; null where the host has none.
    cl::Host* activity = nullptr;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    cl::Node* viewLoadAd = nullptr;     // the advert-loading overlay
    AdvertRewards* rewards = nullptr;   // the screens that grant the rewards
    // The energy and its countdown on the map [0] and on the home view [1].
    std::array<cl::Node*, 2> textATP{};
    std::array<cl::Node*, 2> textATPTime{};

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- requests, game to host ---
    void ShowBannerAd();
    void ShowInterstitialAd();
    void ShowViewExit();
    void HideViewExit();
    void ShowRewardAd(const std::string& _value);

    // --- answers, host to game ---
    void OnHostAnswer(const std::string& method, const std::string& argument) override;
    void SuccessRewardAd(const std::string& value);
    void FailedRewardAd(const std::string& _value);
    void ShowLoad(const std::string& _value);
    void HideLoad(const std::string& _value);

    // The energy reward: +20 with no cap; above 200 the refill countdowns hide and restart.
    void GetATP();

private:
    void Request(const std::string& method, const std::string& argument);
};
