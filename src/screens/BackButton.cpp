/*
 * Runs a back button's press for a view: click sound, a quick dip, then a delayed close held as a
 * named invoke on the owner.
 */
#include "screens/BackButton.h"

#include "bridges/AudioManager.h"
#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "platform/Tween.h"

void BackButton::Press(cl::Behaviour& owner, cl::Node& button, std::function<void()> close) {
    // The pending invoke is itself the guard, so a second tap within CloseDelay cannot queue
    // another close.
    if (owner.IsInvoking("Clickback2")) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    // Ends a dip still running, so the new one starts from RestScale.
    owner.Tweens().Kill(button);
    button.SetLocalScale(RestScale);
    owner.Tweens().Scale(button, PressScale, 0.1f);
    owner.Invoke("Clickback2", CloseDelay, std::move(close));
}

void BackButton::Release(cl::Node& button) { button.SetLocalScale(RestScale); }
