/*
 * Passes each advert reward on to one wired screen and keeps no state of its own; the pointers are
 * followed without a null test, so all five must be set before the first reward arrives.
 */
#include "scene/AdvertRewardGrants.h"

#include "board/Game.h"
#include "home/ViewHome.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Wiring.h"
#include "results/LosePanel.h"
#include "screens/UIManager.h"

void AdvertRewardGrants::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("AdvertRewardGrants");
    check.Need(ui, "ui");
    check.Need(board, "board");
    check.Need(lose, "lose");
    check.Need(startPanel, "startPanel");
    check.Need(home, "home");
}

// The one reward settled here: it writes the full period straight into the screen manager's
// countdown.
void AdvertRewardGrants::RestartEnergyCountdown() { ui->atpCurTime = UIManager::EnergyPeriod; }

void AdvertRewardGrants::RewardStart() { startPanel->RewardStart(); }

void AdvertRewardGrants::ReplayGame() { lose->ReplayGame(); }

void AdvertRewardGrants::RewardWinHelp() { board->RewardWinHelp(); }

void AdvertRewardGrants::UseItemAD() { board->UseItemAD(); }

void AdvertRewardGrants::SuccessClickStarAD() { home->SuccessClickStarAD(); }
