/*
 * Lays out the hazard banner for a run and takes it down again in two timed steps. InitData shows
 * one row per hazard in the run, fits the back panel to them and remembers the first. HideSelf
 * shrinks the banner and may create that first hazard; Hide then switches the node off.
 */
#include "hazards/GameBuffText.h"

#include <string>

#include "board/Game.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"

void GameBuffText::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameBuffText");
    check.Need(game, "game");
    check.Need(back, "back");
    for (std::size_t i = 0; i < imgBuff.size(); ++i) {
        check.Need(imgBuff[i], "imgBuff[" + std::to_string(i) + "]");
        check.Need(textBuff[i], "textBuff[" + std::to_string(i) + "]");
    }
}

void GameBuffText::InitData(const HazardList& list)
{
    // Timers and tweens of an earlier showing would otherwise shrink the new banner too soon.
    CancelInvoke();
    Tweens().Kill(GetNode());
    GetNode().SetActive(true);
    GetNode().SetLocalScale(1.0f);
    alpha = 1.0f;
    _indexBuff1.reset();
    int rows = 0;
    for (Hazard hazard : kHazards) {
        const std::size_t j = HazardIndex(hazard);
        const bool shown = InRun(list, hazard);
        imgBuff[j]->SetActive(shown);
        textBuff[j]->SetActive(shown);
        if (!shown) continue;
        // Rows close up over hazards not in the run: the first three shown stand at 360, 210 and
        // 60.
        const float y = TopRowY - RowStep * static_cast<float>(rows);
        for (cl::Node* n : {imgBuff[j], textBuff[j]}) {
            cl::Vec3 p = n->LocalPosition();
            p.y = y;
            n->SetLocalPosition(p);
        }
        // First in the order of kHazards, whatever the order of the list.
        if (!_indexBuff1) _indexBuff1 = hazard;
        ++rows;
    }
    // The panel spans the rows shown.
    const float top = TopRowY + RowStep * 0.5f;
    // With two rows the top is 435 and the bottom 135, giving a centre of 285 and a height of 300.
    // With no rows both edges are 435 and the height is zero.
    const float bottom = TopRowY - RowStep * (static_cast<float>(rows) - 0.5f);
    back->SetLocalPosition(cl::Vec3{back->LocalPosition().x, (top + bottom) * 0.5f, 0.0f});
    if (cl::Shape* panel = back->GetShape()) panel->size.y = top - bottom;
    if (auto* clips = GetNode().GetBehaviour<cl::ClipPlayer>()) {
        clips->Rewind("buff_banner_in");
        clips->Play("buff_banner_in");
    }
    Invoke("HideSelf", 3.0f, [this] { HideSelf(); });
    Invoke("Hide", 8.0f, [this] { Hide(); });
}

void GameBuffText::HideSelf()
{
    Tweens().Scale(GetNode(), 0.0f, 0.5f);
    // Stones and fog come at once when they head the list; lightning and the step limit wait for
    // their countdown or a turn.
    if (_indexBuff1 == Hazard::Stones || _indexBuff1 == Hazard::Fog) game->CreateBuff(*_indexBuff1);
}

void GameBuffText::Hide()
{
    // Hiding the banner before its three seconds are up also drops the pending HideSelf, so that
    // call creates no hazard.
    CancelInvoke();
    Tweens().Kill(GetNode());
    GetNode().SetActive(false);
}
