#include "scene/GuideScreen.h"

#include "board/Game.h"
#include "kit/Palette.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"

namespace {

using K = NodeKit;

constexpr float kHandSize = 130.0f;
// The hand picture's fingertip, as a share of its width and height from the lower left.
constexpr cl::Vec2 kFingertip{0.22f, 0.88f};

// A hand whose node sits at its fingertip; its picture is the child "pic".
cl::Node& Hand(cl::Node& parent, const char* name)
{
    cl::Node& hand = K::Group(parent, name, {}, false);
    cl::Node& pic = K::Picture(hand, "pic", "ui/hint_hand", {kHandSize, kHandSize});
    pic.GetSprite()->pivot = kFingertip;
    return hand;
}

} // namespace

void GuideScreen::Build(cl::Node& root, Game& game)
{
    cl::Node& layer = root.AddChild("guides");
    layer.sortOrder = Layers::BoardGuide;

    // The mask: a soft lit spot, sized for scale 20, and the screen around it as dark as its edge.
    cl::Node& mask = K::Picture(layer, "ZheZhao", "board/hint_spot", {16.0f, 16.0f});
    mask.GetSprite()->surround = cl::Color::Hex(0x070914, 0.72f);
    mask.SetActive(false);
    game.aniZheZhao = &mask.AddBehaviour<cl::ClipPlayer>();

    // The drag demonstration's hand, under the pointing hand.
    cl::Node& demo = Hand(layer, "handGuid2");
    game.handGuid2 = &demo;
    game.handGuid2Clips = &demo.AddBehaviour<cl::ClipPlayer>();

    // The pointing hand taps at what it points at; its tap marker lies under the fingertip.
    cl::Node& hand = Hand(layer, "hand");
    cl::Node& marker = K::Picture(hand, "handGuid1", "board/hint_tap", {110.0f, 110.0f});
    marker.SetSiblingIndex(0);
    marker.SetActive(false);
    marker.AddBehaviour<cl::ClipPlayer>().Play("GuidTapMarker");
    hand.AddBehaviour<cl::ClipPlayer>().Play("GuidHand");
    game.hand = &hand;
    game.handGuid1 = &marker;

    // The text over the darkened board, wrapped to the width of the board, on a soft shade that
    // keeps it readable over glowing elves and fog.
    cl::Node& shade = K::Picture(layer, "textZhiYinShade", "board/guide_text_shade", {760.0f, 280.0f});
    shade.SetActive(false);
    game.textZhiYinShade = &shade;
    cl::Node& text = K::Label(layer, "textZhiYin", "", 38.0f, {}, Palette::Text, cl::TextAlign::Center, {660.0f, 240.0f});
    text.GetText()->wrap = true;
    text.SetActive(false);
    game.textZhiYin = &text;
    game.textZhiYinClips = &text.AddBehaviour<cl::ClipPlayer>();
}
