/*
 * Builds a combo label in code, then InitData places it, fills in the count, starts its pop-up
 * clip and sets the timer that destroys it. Create leaves the text empty and sets no timer, so
 * InitData has to follow it.
 */
#include "board/PrefabComb.h"

#include <string>

#include "platform/ClipPlayer.h"
#include "platform/Node.h"

PrefabComb& PrefabComb::Create(cl::Node& parent) {
    cl::Node& root = parent.AddChild("PrefabComb");
    PrefabComb& comb = root.AddBehaviour<PrefabComb>();
    cl::Node& back = root.AddChild("back");
    back.SetSprite(cl::Sprite{"board/combo_back", {200.0f, 96.0f}});
    cl::Node& text = root.AddChild("textC");
    cl::Text t("", 54.0f);
    t.box = {220.0f, 80.0f};
    text.SetText(t);
    text.color = cl::Color::Hex(0xfff7e6);
    comb.textC = &text;
    root.AddBehaviour<cl::ClipPlayer>();
    return comb;
}

void PrefabComb::InitData(int _num, cl::Vec3 _pos) {
    GetNode().SetLocalPosition(_pos);
    if (textC)
        if (cl::Text* t = textC->GetText()) t->SetText("X " + std::to_string(_num));
    // The clip player is the one Create added to the root; a count of 3 reads "X 3" by now.
    if (auto* clips = GetNode().GetBehaviour<cl::ClipPlayer>()) clips->Play("game_comb");
    Invoke("Destroy", LifeTime, [this] { Destroy(); });
}

void PrefabComb::Destroy() { GetNode().Destroy(); }
