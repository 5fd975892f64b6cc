#pragma once

// The screens that grant the rewards of watched adverts, as the advert bridge reaches them. They
// lie above the bridge, which owns this; the scene wires the implementation to
// AndroidADAPI::rewards. Each call acts at once, on the screen's state at the moment the answer
// arrives: a reward whose screen is no longer where it asked keeps what it grants in the stored
// counts rather than acting on a cleared board or a closed panel.
class AdvertRewards {
public:
    // The screen manager's energy refill countdown back to a full period (energy went above the cap).
    virtual void RestartEnergyCountdown() = 0;
    // Tag "1", after its energy: the level start panel's start runs again while the panel is open.
    virtual void RewardStart() = 0;
    // Tag "3": the lost level is replayed while its lose panel is up.
    virtual void ReplayGame() = 0;
    // Tag "4": the win help starts on the run that asked; otherwise one win-help item is stored.
    virtual void RewardWinHelp() = 0;
    // Tag "5": the item the board remembered is used on the run that asked; otherwise it is stored.
    virtual void UseItemAD() = 0;
    // Tag "6": three stars, shown on the home.
    virtual void SuccessClickStarAD() = 0;

protected:
    ~AdvertRewards() = default;
};
