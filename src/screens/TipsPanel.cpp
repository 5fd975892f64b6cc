#include "screens/TipsPanel.h"

#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Wiring.h"
#include "kit/ScreenFlow.h"
#include "kit/Tools.h"

void TipsPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("TipsPanel");
    check.Need(screens, "screens");
    check.Need(textInfo, "textInfo");
    check.Need(ani, "ani");
}

void TipsPanel::InitBaseData(const std::string& _textInfo)
{
    if (cl::Text* t = textInfo->GetText()) t->SetText(_textInfo);
    timeClose = 0.0f;
    Tools::PlayAnimation(ani, "Tips-TanChu");
    AudioManager::PlayEffect(AudioManager::SoundTips);
}

const std::string& TipsPanel::Text() const
{
    static const std::string none;
    const cl::Text* t = textInfo->GetText();
    return t ? t->String() : none;
}

void TipsPanel::Awake()
{
    // The next press closes the tip before it reaches what lies under it, which then takes it as
    // if no tip had been up: the step it interrupted is current again.
    GetScene().AddPressListener(GetNode(), [this] { ClosePanel(); });
}

void TipsPanel::Update(float dt)
{
    timeClose += dt;
    if (timeClose >= ShowFor) {
        timeClose = 0.0f;
        ClosePanel();
    }
}

void TipsPanel::ClosePanel()
{
    // The screen under the tip is current again: the one it interrupted, or the one that took its
    // place meanwhile (a new player's first level started under a tip).
    screens->ShowOrHideUI(UIStep::TipsPanel, false, "");
}
