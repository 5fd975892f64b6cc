/*
 * Turns a view handed in from outside into node states and texts. Show keeps the last view drawn
 * and compares against it, so calling it again with an equal view touches no node. Open and Close
 * only switch the panel, its pop and the "Copied" timer, so the content shown has to come through
 * Show.
 */
#include "daily/DailyPanel.h"

#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"

namespace {

void SetText(cl::Node& node, const std::string& text)
{
    if (cl::Text* t = node.GetText()) t->SetText(text);
}

} // namespace

void DailyPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("DailyPanel");
    const std::pair<const void*, const char*> refs[] = {
        {body, "body"}, {textDay, "textDay"}, {textStreak, "textStreak"}, {making, "making"}, {ready, "ready"},
        {played, "played"}, {textResult, "textResult"}, {textStars, "textStars"}, {starBadge, "starBadge"},
        {textShare, "textShare"}, {textNote, "textNote"}, {btnPlay, "btnPlay"}, {btnPlayCaption, "btnPlayCaption"},
        {btnCopy, "btnCopy"}, {textCopied, "textCopied"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
}

void DailyPanel::Open()
{
    GetNode().SetActive(true);
    HideCopied();
    body->SetLocalScale(0.2f);
    Tweens().Scale(*body, 1.0f, PopTime);
    AudioManager::PlayEffect(AudioManager::SoundUIShow);
}

void DailyPanel::Close()
{
    // A copy's pending timer would otherwise outlive the closing; Open hides the word itself, so
    // nothing is left to the timer.
    CancelInvoke("HideCopied");
    GetNode().SetActive(false);
}

bool DailyPanel::IsOpen() const { return GetNode().ActiveSelf(); }

void DailyPanel::Show(const View& view)
{
    // Without first_, a first view equal to a default View would be skipped and the nodes would
    // keep the scene's own state.
    if (!first_ && view == shown_) return;
    first_ = false;
    shown_ = view;
    SetText(*textDay, view.day);
    SetText(*textStreak, view.streak == 1 ? "Streak: 1 day" : "Streak: " + std::to_string(view.streak) + " days");
    making->SetActive(view.stage == Stage::Making);
    ready->SetActive(view.stage == Stage::Ready);
    played->SetActive(view.stage == Stage::Played);
    SetText(*textResult, view.result);
    SetText(*textStars, view.stars);
    starBadge->SetActive(!view.stars.empty());
    SetText(*textShare, view.share);
    SetText(*textNote, view.note);
    btnPlay->SetActive(view.stage != Stage::Making);
    btnPlay->SetLocalPosition({view.stage == Stage::Played ? PlayBesideX : 0.0f, ButtonsY, 0.0f});
    SetText(*btnPlayCaption, view.stage == Stage::Played ? "Play again" : "Play");
}

void DailyPanel::ShowCopied()
{
    textCopied->SetActive(true);
    // Restarts the wait: a second copy 1 s after the first keeps the word until 2.5 s, not 1.5 s.
    CancelInvoke("HideCopied");
    Invoke("HideCopied", CopiedTime, [this] { HideCopied(); });
}

void DailyPanel::HideCopied() { textCopied->SetActive(false); }
