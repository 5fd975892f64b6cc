#pragma once
#include "bridges/AdvertRewards.h"
#include "platform/Behaviour.h"

class Game;
class LosePanel;
class StartGamePanel;
class UIManager;
class ViewHome;

// The screens that grant the rewards of watched adverts, as the advert bridge reaches them: each
// reward goes to the screen that asked for it, which decides from its state at that moment whether
// to act or to keep what the reward grants.
class AdvertRewardGrants : public cl::Behaviour, public AdvertRewards {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* ui = nullptr;
    Game* board = nullptr;
    LosePanel* lose = nullptr;
    StartGamePanel* startPanel = nullptr;
    ViewHome* home = nullptr;

    void CheckWiring(cl::WiringCheck& check) const override;

    void RestartEnergyCountdown() override;
    void RewardStart() override;
    void ReplayGame() override;
    void RewardWinHelp() override;
    void UseItemAD() override;
    void SuccessClickStarAD() override;
};
