/*
 * Keeps one item button's count in step with LocalData and answers its press, which shows the
 * description through the home and may spend a potion.
 */
#include "home/HomeItem.h"

#include <string>

#include "bridges/AudioManager.h"
#include "home/ViewHome.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

void HomeItem::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("HomeItem");
    check.Need(home, "home");
    check.Need(textNum, "textNum");
}

void HomeItem::RefureshTextNum() {
    if (ID < 0 || ID >= ViewHome::ItemCount) return;
    if (cl::Text* t = textNum->GetText())
        t->SetText(std::to_string(LocalData::GetInstance().itemNum[static_cast<std::size_t>(ID)]));
}

void HomeItem::ClickItem() {
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    home->ShowItemInfo(ID);
    LocalData& ld = LocalData::GetInstance();
    // The description appears even at a count of zero; only a potion in stock is spent, after
    // which both labels are redrawn.
    if (ID == EnergyPotion && ld.itemNum[EnergyPotion] > 0) {
        ld.ATP += PotionEnergy;
        ld.itemNum[EnergyPotion] -= 1;
        RefureshTextNum();
        home->RefreshEnergyText();
    }
}
