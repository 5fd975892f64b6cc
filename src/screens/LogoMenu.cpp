/*
 * Waits once, then asks the host for the game scene; without a host nothing happens.
 */
#include "screens/LogoMenu.h"

#include "platform/Host.h"
#include "platform/Services.h"

void LogoMenu::Start() {
    Invoke("ShowRemoteControlImg", Delay, [this] { ShowRemoteControlImg(); });
}

void LogoMenu::ShowRemoteControlImg() {
    if (cl::Host* host = GetServices().host) host->LoadScene("Game");
}
