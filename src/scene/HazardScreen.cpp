#include "scene/HazardScreen.h"

#include <cmath>
#include <string>

#include "board/Game.h"
#include "board/SparkLooks.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/GameBuffLeiji.h"
#include "hazards/GameBuffMiwu.h"
#include "hazards/GameBuffText.h"
#include "hazards/GameHazards.h"
#include "hazards/GameItems.h"
#include "hazards/HazardLooks.h"
#include "kit/Palette.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "scene/BoardScreen.h"

namespace {

constexpr unsigned kPanel = 0x1c2347;
constexpr unsigned kRim = 0xffd98a;
constexpr unsigned kGold = 0xffc94d;

// The item bar: fan, rod and potion left of the launch button, wand and hammer right of it, the
// slide button at the right end.
constexpr float kBarY = -578.0f;
// Indexed by slot, with 92 between neighbours and a gap of 252 in the middle for the launch
// button. kSlideX continues the same spacing (218 + 92 = 310), so change them together.
constexpr float kSlotX[5] = {-310.0f, -218.0f, -126.0f, 126.0f, 218.0f};
constexpr float kSlideX = 310.0f;
constexpr float kSlotArt = 74.0f;   // at scale 1; the buttons rest at GameItems::RestScale

// Captions of the banner by hazard id: what comes, and what answers it.
constexpr const char* kBannerText[4] = {
    "Lightning strikes elves\n<size=24>lightning rod · magic wand</size>",
    "Stones rise in free cells\n<size=24>hammer</size>",
    "Every turn counts\n<size=24>step potion</size>",
    "Fog drifts over the board\n<size=24>fan</size>",
};

// Sets only the geometry and the outline; callers give the body its colour through the node's
// color after SetShape. The same holds for Circle.
cl::Shape Rounded(cl::Vec2 size, float radius, unsigned rim, float rimWidth)
{
    cl::Shape s;
    s.kind = cl::ShapeKind::RoundedRect;
    s.size = size;
    s.cornerRadius = radius;
    s.outlineColor = cl::Color::Hex(rim);
    s.outlineWidth = rimWidth;
    return s;
}

cl::Shape Circle(float diameter, unsigned rim, float rimWidth)
{
    cl::Shape s;
    s.kind = cl::ShapeKind::Circle;
    s.size = {diameter, diameter};
    s.outlineColor = cl::Color::Hex(rim);
    s.outlineWidth = rimWidth;
    return s;
}

// Passing false for active gives a node that stays hidden, together with everything added under
// it, until something activates it.
cl::Node& Group(cl::Node& parent, const std::string& name, bool active = true)
{
    cl::Node& n = parent.AddChild(name);
    n.SetActive(active);
    return n;
}

// A layer with the board panel's frame at rest, drawn where it is added.
cl::Node& BoardFrame(cl::Node& parent, const std::string& name)
{
    cl::Node& n = parent.AddChild(name);
    n.SetLocalPosition({0.0f, BoardScreen::BoardOffsetY, 0.0f});
    n.SetLocalScale(BoardScreen::BoardScale);
    return n;
}

// The step display inside the step icon: ten marks on an arc within its rim, one lit per turn
// spent, clockwise from the lower left over the top to the right, clear of the count's badge at
// the lower right and of the icons beside it.
void BuildStepDisplay(cl::Node& icon, Game& game)
{
    cl::Node& display = Group(icon, "buffBuShu", false);
    game.buffBuShu = &display;
    game.buffBuShuClips = &display.AddBehaviour<cl::ClipPlayer>();
    using H = HazardScreen;
    for (int i = 0; i < 10; ++i) {
        const float a = (H::StepMarkFirstAngle - H::StepMarkStep * static_cast<float>(i)) * cl::DegToRad;
        const cl::Vec3 at{H::StepMarkRadius * std::cos(a), H::StepMarkRadius * std::sin(a), 0.0f};
        cl::Node& slot = display.AddChild("slot" + std::to_string(i));
        slot.SetShape(Circle(H::StepMarkSize - 1.0f, 0x1b1440, 1.5f));
        slot.color = Palette::Alpha(Palette::SecondaryText, 0.35f);
        slot.SetLocalPosition(at);
        cl::Node& mark = HazardSprite(display, "imageBushu" + std::to_string(i), "hazards/step_mark",
                                      {H::StepMarkSize, H::StepMarkSize}, at);
        mark.SetActive(false);
        game.imageBushu[static_cast<std::size_t>(i)] = &mark;
    }
}

GameBuffIcon& BuildIcon(cl::Node& panels, Hazard hazard, Game& game)
{
    const std::size_t id = HazardIndex(hazard);
    const bool steps = hazard == Hazard::StepLimit;
    cl::Node& node = Group(panels, "buffIcon" + std::to_string(id), false);
    GameBuffIcon& icon = node.AddBehaviour<GameBuffIcon>();
    icon.game = &game;
    icon.ID = hazard;
    cl::Node& back = node.AddChild("back");
    back.SetShape(Circle(76.0f, kRim, 3.0f));
    back.color = cl::Color::Hex(kPanel, 0.92f);
    // The step icon's picture leaves room for its marks inside the rim.
    const float pic = steps ? HazardScreen::StepIconPicture : 46.0f;
    HazardSprite(node, "pic", "hazards/hazard" + std::to_string(id), {pic, pic});
    cl::Node& badge = node.AddChild("badge");
    badge.SetLocalPosition({26.0f, -28.0f, 0.0f});
    badge.SetShape(Rounded({50.0f, 30.0f}, 15.0f, 0x1b1440, 2.0f));
    badge.color = cl::Color::Hex(steps ? 0xff6b6b : kGold);
    cl::Node& text = HazardText(badge, "textTime", "", 24.0f, {}, {56.0f, 30.0f});
    text.color = Palette::DarkText;
    icon.textTime = &text;
    if (steps) BuildStepDisplay(node, game);
    badge.SetAsLastSibling();
    node.AddPointerTarget({84.0f, 84.0f}).onClick = [&icon](const cl::PointerEvent&) { icon.ClickIcon(); };
    return icon;
}

// One bubble serves the whole row of icons. Its top edge is at 545, which leaves 15 below the icon
// circles when they stand at y 598.
void BuildInfoBubble(cl::Node& panels, Game& game)
{
    cl::Node& bubble = Group(panels, "ObjItemInfoIcon", false);
    bubble.SetLocalPosition({84.0f, 518.0f, 0.0f});
    bubble.SetShape(Rounded({340.0f, 54.0f}, 18.0f, kRim, 2.5f));
    bubble.color = cl::Color::Hex(kPanel, 0.95f);
    game.ObjItemInfoIcon = &bubble;
    game.textItemIconInfo = &HazardText(bubble, "textItemIconInfo", "", 28.0f, {}, {330.0f, 50.0f});
}

GameBuffText& BuildBanner(cl::Node& panels, Game& game)
{
    cl::Node& node = Group(panels, "buffText", false);
    node.SetLocalPosition({0.0f, -40.0f, 0.0f});
    GameBuffText& banner = node.AddBehaviour<GameBuffText>();
    banner.game = &game;
    node.AddBehaviour<cl::ClipPlayer>();
    cl::Node& back = node.AddChild("back");
    back.SetShape(Rounded({620.0f, GameBuffText::RowStep}, 36.0f, kRim, 4.0f));
    back.color = cl::Color::Hex(kPanel, 0.94f);
    banner.back = &back;
    // The four pictures share one position and so do the four captions, so until GameBuffText
    // arranges them they lie on top of each other. The back is one RowStep high, enough for a
    // single row.
    for (int id = 0; id < 4; ++id) {
        const std::size_t j = static_cast<std::size_t>(id);
        banner.imgBuff[j] = &HazardSprite(node, "imgBuff" + std::to_string(id), "hazards/hazard" + std::to_string(id),
                                          {112.0f, 112.0f}, {-222.0f, 0.0f, 0.0f});
        cl::Node& caption = HazardText(node, "textBuff" + std::to_string(id), kBannerText[id], 34.0f,
                                       {62.0f, 0.0f, 0.0f}, {420.0f, 120.0f});
        caption.GetText()->align = cl::TextAlign::Left;
        banner.textBuff[j] = &caption;
    }
    return banner;
}

GameItems& BuildItem(cl::Node& bar, int slot, Game& game)
{
    const int id = slot + static_cast<int>(ItemIndex(Item::Fan));
    cl::Node& node = bar.AddChild("item" + std::to_string(id));
    node.SetLocalPosition({kSlotX[slot], 0.0f, 0.0f});
    node.SetLocalScale(GameItems::RestScale);
    GameItems& item = node.AddBehaviour<GameItems>();
    item.game = &game;
    item.ID = static_cast<Item>(id);
    HazardSprite(node, "back", "hazards/item_slot", {kSlotArt, kSlotArt});
    HazardSprite(node, "pic", "items/item" + std::to_string(id), {kSlotArt - 8.0f, kSlotArt - 8.0f});
    cl::Node& cover = HazardSprite(node, "imageHui", "hazards/item_cover", {kSlotArt, kSlotArt});
    cl::Sprite& fill = *cover.GetSprite();
    fill.type = cl::ImageType::RadialFilled;
    fill.fillOrigin = cl::FillOrigin::Top;
    item.imageHui = &cover;
    cl::Node& count = node.AddChild("textNum");
    count.SetLocalPosition({24.0f, -24.0f, 0.0f});
    count.SetShape(Circle(30.0f, 0x1b1440, 2.0f));
    count.color = cl::Color::Hex(kRim);
    HazardText(count, "num", "", 20.0f, {}, {34.0f, 30.0f}).color = Palette::DarkText;
    item.textNum = &count;
    item.imageAd = &HazardSprite(node, "imageAd", "ui/advert", {30.0f, 30.0f}, {-25.0f, 25.0f, 0.0f});
    cl::PointerTarget& press = node.AddPointerTarget({kSlotArt + 4.0f, kSlotArt + 4.0f});
    press.onClick = [&item](const cl::PointerEvent&) { item.ClickItem(); };
    if (item.ID == Item::MagicWand || item.ID == Item::Hammer) {
        // A drag from the button carries the tool the press took out.
        press.onBeginDrag = [&item](const cl::PointerEvent& ev) { item.OnBeginDrag(ev); };
        press.onDrag = [&item](const cl::PointerEvent& ev) { item.OnDrag(ev); };
        press.onEndDrag = [&item](const cl::PointerEvent& ev) { item.OnEndDrag(ev); };
    }
    return item;
}

void BuildItemBar(cl::Node& root, Game& game, GameHazards& hazards)
{
    cl::Node& bar = *game.objRectItem;
    bar.SetLocalPosition({0.0f, kBarY, 0.0f});
    for (int slot = 0; slot < 5; ++slot) hazards.items[static_cast<std::size_t>(slot)] = &BuildItem(bar, slot, game);
    // The potion's "+5" rises from its button.
    cl::Node& potion = hazards.items[2]->GetNode();
    cl::Node& add = Group(potion, "buffBushuAdd", false);
    add.AddBehaviour<cl::ClipPlayer>();
    cl::Node& plus = HazardText(add, "plus", "+5", 34.0f, {0.0f, 40.0f, 0.0f}, {80.0f, 44.0f});
    plus.color = cl::Color::Hex(0xff8f8f);
    AddSparkBurst(add.AddChild("sparks"), SparkBurst{12, 0.2f, 0.6f, 16.0f, 120.0f}, cl::Color::Hex(0xffb3b3),
                  Palette::Alpha(Palette::Coral, 0.0f));
    game.buffBushuAdd = &add;
    (void)root;

    cl::Node& slide = *game.buttonJian;
    slide.SetLocalPosition({kSlideX, kBarY, 0.0f});
    slide.SetSprite(cl::Sprite{"hazards/slide_arrow", {62.0f, 62.0f}});
    slide.AddPointerTarget({86.0f, 86.0f}).onClick = [&game](const cl::PointerEvent&) { game.ClickJian(); };
}

// The fog: three soft layers that sway against each other while the cloud drifts.
GameBuffMiwu& BuildFog(cl::Node& board, Game& game)
{
    cl::Node& fog = Group(board, "buffMimu", false);
    // Over every piece of the board but under the launch button and the hint hand.
    fog.SetSiblingIndex(game.winHelpHand->SiblingIndex());
    // Has to follow the fog's own move, since the button's index is counted from the fog's new
    // place.
    game.buttonShoot->SetSiblingIndex(fog.SiblingIndex() + 1);
    cl::Node& layers = fog.AddChild("layers");
    const cl::Vec3 offsets[3] = {{-60.0f, 40.0f, 0.0f}, {80.0f, -30.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 3; ++i)
        HazardSprite(layers, "fog" + std::to_string(i), "hazards/fog" + std::to_string(i), {1120.0f, 930.0f},
                     offsets[i]);
    // The sway plays on this child, so the fog node itself stays free to be moved as a whole.
    layers.AddBehaviour<cl::ClipPlayer>().Play("miwu_drift");
    return fog.AddBehaviour<GameBuffMiwu>();
}

GameBuffLeiji& BuildStrike(cl::Node& layer, GameBuffIcon& leijiIcon)
{
    cl::Node& strike = Group(layer, "buffLeiji", false);
    cl::Node& flash = HazardSprite(strike, "flash", "units/lit_glow", {300.0f, 300.0f});
    flash.color = cl::Color::Hex(0xfff2b0, 0.9f);
    cl::Node& bolt = HazardSprite(strike, "bolt", "hazards/strike", {200.0f, 1500.0f});
    bolt.GetSprite()->pivot = {0.55f, 0.0f};   // the bolt's foot on the target
    strike.AddBehaviour<cl::ClipPlayer>();
    cl::Node& sparks = strike.AddChild("sparks");
    AddSparkBurst(sparks, SparkBurst{26, 0.15f, 0.6f, 30.0f, 520.0f}, Palette::Text,
                  cl::Color::Hex(0xffd84d, 0.0f));
    GameBuffLeiji& effect = strike.AddBehaviour<GameBuffLeiji>();
    effect.icon = &leijiIcon;
    return effect;
}

// The fan's gust: streaks blown in from the left across the board.
void BuildFan(cl::Node& layer, Game& game)
{
    cl::Node& fan = Group(layer, "buffFeng", false);
    fan.SetLocalPosition({-640.0f, 80.0f, 0.0f});
    cl::Particles& gust = fan.AddBehaviour<cl::Particles>();
    gust.texture = "hazards/gust";
    gust.direction = 0.0f;
    gust.spread = 46.0f;
    // At a steady 1300 for 1.1 seconds a streak travels 1430, from x -640 to about 790, right
    // across the board.
    gust.startSpeed = 1300.0f;
    gust.startLifetime = 1.1f;
    gust.startSize = 150.0f;
    gust.endSizeFactor = 1.4f;
    gust.rateOverTime = 28.0f;
    gust.burstCount = 8;
    gust.startColor = cl::Color::Hex(0xe8f6ff, 0.85f);
    gust.endColor = cl::Color::Hex(0xe8f6ff, 0.0f);
    // About 31 streaks are alive at a steady rate (28 a second for 1.1 seconds), and the burst
    // adds 8, so 48 leaves some room.
    gust.maxParticles = 48;
    game.buffFeng = &fan;
}

} // namespace

void HazardScreen::Build(cl::Node& root, cl::Node& board, Game& game)
{
    GameHazards& hazards = root.AddBehaviour<GameHazards>();
    hazards.game = &game;
    game.hardMode = &hazards;

    // The thunder night darkens the board's edges while lightning is in the run.
    cl::Node& night = HazardSprite(root, "buffLeiMingZhiYe", "hazards/thunder_night", {720.0f, 1280.0f});
    night.SetSiblingIndex(board.Parent()->SiblingIndex() + 1);
    night.SetActive(false);
    game.buffLeiMingZhiYe = &night;

    hazards.buffMimu = &BuildFog(board, game);
    BuildItemBar(root, game, hazards);

    // Above the item bar, under the panels: what the tools, the rod and the strikes draw.
    cl::Node& layer = BoardFrame(root, "hazardLayer");
    layer.SetSiblingIndex(game.objHazardPanels->SiblingIndex());
    BuildFan(layer, game);
    game.parentStone = &layer.AddChild("parentStone");
    const cl::Vec3 rodFoot{RodFootX, RodFootY, 0.0f};
    cl::Node& rods = layer.AddChild("objParentBileizhen");
    rods.SetLocalPosition(rodFoot - hazards.rodPosition);
    game.objParentBileizhen = &rods;
    hazards.rodStrikePosition = rodFoot + cl::Vec3{0.0f, RodHeight, 0.0f};
    cl::Node& discharge = Group(layer, "parBlzLeiji", false);
    discharge.SetLocalPosition(hazards.rodStrikePosition);
    AddSparkBurst(discharge, SparkBurst{20, 0.2f, 0.5f, 24.0f, 360.0f}, cl::Color::Hex(0xbfe3ff),
                  cl::Color::Hex(0xffd84d, 0.0f));
    game.parBlzLeiji = &discharge;
    game.parentMofabang = &layer.AddChild("parentMofabang");
    game.parentChuizi = &layer.AddChild("parentChuizi");

    // The hazard panels: icons along the top bar, their info bubble, the banner.
    cl::Node& panels = *game.objHazardPanels;
    for (Hazard hazard : kHazards) hazards.buffIcon[HazardIndex(hazard)] = &BuildIcon(panels, hazard, game);
    // In the top band between the level's name and the pause button, each badge clear of the
    // next icon.
    hazards.iconStart = {-80.0f, BoardScreen::TopRowY, 0.0f};
    hazards.iconStep = 92.0f;
    BuildInfoBubble(panels, game);
    hazards.buffText = &BuildBanner(panels, game);
    hazards.buffLeiji = &BuildStrike(layer, hazards.Icon(Hazard::Lightning));
}
