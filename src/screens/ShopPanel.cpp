/*
 * Checks that the shop panel's four buttons and three texts are set; nextStep is a plain value and
 * needs no check.
 */
#include "screens/ShopPanel.h"

#include "platform/Wiring.h"

void ShopPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("ShopPanel");
    check.Need(buttonBack, "buttonBack");
    check.Need(buttonGet0, "buttonGet0");
    check.Need(buttonGet1, "buttonGet1");
    check.Need(buttonGet2, "buttonGet2");
    check.Need(textCoin, "textCoin");
    check.Need(textItemNum0, "textItemNum0");
    check.Need(textItemNum1, "textItemNum1");
}
