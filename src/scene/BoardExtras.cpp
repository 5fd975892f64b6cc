#include "scene/BoardExtras.h"

#include <string>
#include <variant>

#include "board/Game.h"
#include "board/SparkLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "scene/Layers.h"

namespace {

cl::Node& SpriteNode(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                     cl::Vec3 position = {}) {
    cl::Node& n = parent.AddChild(name);
    n.SetSprite(cl::Sprite{texture, size});
    n.SetLocalPosition(position);
    return n;
}

cl::Particles& Sparkle(cl::Node& node, unsigned colour, float rate, float size) {
    Glitter shape;
    shape.rate = rate;
    shape.size = size;
    shape.speed = 60.0f;
    shape.lifetime = 1.0f;
    shape.endSize = 0.2f;
    shape.alpha = 0.95f;
    return AddGlitter(node, colour, shape);
}

cl::Shape Ring(float diameter, unsigned colour, float width) {
    cl::Shape s;
    s.kind = cl::ShapeKind::Circle;
    s.size = {diameter, diameter};
    s.outlineColor = cl::Color::Hex(colour);
    s.outlineWidth = width;
    return s;
}

// The perfect display over the core: eight layers (halo, long and short rays, ring, orbit, notes,
// the banner and its word) that fade together.
void BuildPerfectDisplay(cl::Node& board, Game& game) {
    cl::Node& display = *game.objWanMeiMov;
    // Behind the units, so the core stays in front of its own display.
    display.SetSiblingIndex(game.unitCiclePanel->SiblingIndex());
    struct Layer { const char* name; const char* texture; float size; };
    static constexpr Layer kLayers[6] = {
        {"Halo", "board/wm0", 470.0f},      {"Rays", "board/wm1", 560.0f},
        {"ShortRays", "board/wm2", 500.0f}, {"Ring", "board/wm3", 420.0f},
        {"Orbit", "board/wm4", 520.0f},     {"Notes", "board/wm6", 520.0f},
    };
    for (std::size_t i = 0; i < 6; ++i)
        game.wm[i] = &SpriteNode(display, kLayers[i].name, kLayers[i].texture, {kLayers[i].size, kLayers[i].size});
    // The banner and its word stay in front of the units around the core.
    cl::Node& banner = SpriteNode(display, "Banner", "board/perfect_back", {380.0f, 136.0f}, {0.0f, 170.0f, 0.0f});
    banner.sortOrder = Layers::BoardRibbon;
    game.wm[6] = &banner;
    cl::Node& word = display.AddChild("Word");
    word.sortOrder = Layers::BoardRibbon;
    word.SetLocalPosition({0.0f, 174.0f, 0.0f});
    cl::Text text("PERFECT", 52.0f);
    text.box = {360.0f, 80.0f};
    word.SetText(text);
    game.wm[7] = &word;
    cl::Node& sparks = display.AddChild("Sparks");
    Sparkle(sparks, 0xffe9a0, 14.0f, 26.0f);
    cl::ClipPlayer& loop = display.AddBehaviour<cl::ClipPlayer>();
    loop.Play("WanMei-XunHuan");
    (void)board;
}

// Attention blink around the win-help button and its ring.
void BuildAttentionBlink(Game& game) {
    const cl::Vec3 at = game.buttonWinHelp->LocalPosition();
    cl::Node& blink = *game.objHintAni;
    blink.SetLocalPosition(at);
    cl::Node& glow = SpriteNode(blink, "Glow", "units/lit_glow", {170.0f, 170.0f});
    glow.color = cl::Color::Hex(0xffd98a, 0.9f);
    Sparkle(blink.AddChild("Sparks"), 0xffd84d, 16.0f, 20.0f).playOnAwake = false;
    blink.AddBehaviour<cl::ClipPlayer>().Play("zhiyin_blink");
    // The ring belongs to the blink: hiding the blink takes the ring with it.
    cl::Node& ring = *game.objHintRing;
    ring.SetParent(blink);
    ring.SetLocalPosition({});
    ring.SetShape(Ring(120.0f, 0xffd98a, 6.0f));
    ring.color = cl::Color::Hex(0xffd98a, 0.15f);
    ring.AddBehaviour<cl::ClipPlayer>().Play("zhiyin_ring");
}

} // namespace

void BoardExtras::Build(cl::Node& root, cl::Node& board, Game& game) {
    // The board's sway during the perfect display: units follow this node's world position, so
    // it rests at the world origin, outside the scaled and offset board.
    cl::Node& sway = root.AddChild("objMoveBD");
    game.objMoveBD = &sway;
    game.objMoveBDClips = &sway.AddBehaviour<cl::ClipPlayer>();

    BuildPerfectDisplay(board, game);

    game.shootJHPanel = &board.AddChild("shootJHPanel");
    game.chuanParent = &board.AddChild("chuanParent");
    game.parentLianji = &board.AddChild("parentLianji");

    game.imageMiaoZhun->SetAsLastSibling();
    game.imageMiaoZhun->AddBehaviour<cl::ClipPlayer>().Play("miaozhun_spin");

    // Win help: the mask ring that closes in on the hinted unit, and the hand.
    // Behind the units, so the hinted unit shines out of it rather than under a veil.
    cl::Node& mask = SpriteNode(board, "winHelpMask", "units/lit_glow", {260.0f, 260.0f});
    mask.color = cl::Color::Hex(0xffd98a);
    mask.SetSiblingIndex(game.unitCiclePanel->SiblingIndex());
    mask.SetActive(false);
    game.winHelpMask = &mask;
    game.ainWinHelpRect = &mask.AddBehaviour<cl::ClipPlayer>();

    cl::Node& hand = board.AddChild("winHelpHand");
    cl::Node& pic = SpriteNode(hand, "pic", "ui/hint_hand", {150.0f, 150.0f});
    pic.GetSprite()->pivot = {0.22f, 0.88f};   // the fingertip
    hand.AddBehaviour<cl::ClipPlayer>();
    hand.SetActive(false);
    game.winHelpHand = &hand;

    BuildAttentionBlink(game);

    // The advert badge on the win-help button, shown while no item is held.
    if (std::holds_alternative<std::monostate>(game.imageHelpAD->drawable)) {
        game.imageHelpAD->SetSprite(cl::Sprite{"ui/advert", {44.0f, 44.0f}});
        game.imageHelpAD->SetLocalPosition({-30.0f, 30.0f, 0.0f});
    }
}
