/*
 * Builds the board screen as one node tree under an inactive root and stores its pieces in the
 * Game behaviour on that root, which gets a pointer to each part it drives. Siblings draw in the
 * order they are added, so the sequence in Build is also the layering: backgrounds, dimming layer,
 * board, top bar, overlays, note tokens. The builders for extras, hazards and guide run near the
 * end, because they take the finished Game and extend nodes made here.
 */
#include "scene/BoardScreen.h"

#include <cstdint>
#include <string>

#include "board/BoardCursor.h"
#include "board/ButtonStart.h"
#include "board/SparkLooks.h"
#include "board/Game.h"
#include "board/UnitTemplate.h"
#include "board/rules/Rules.h"
#include "kit/Palette.h"
#include "scene/BoardExtras.h"
#include "scene/GuideScreen.h"
#include "scene/HazardScreen.h"
#include "scene/Layers.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"

namespace {

// The size and position are in the parent's units, so a sprite under the board shrinks with the
// board's fit scale while one under the root does not.
cl::Node& SpriteNode(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                     cl::Vec3 position = {})
{
    cl::Node& n = parent.AddChild(name);
    cl::Sprite s;
    s.texture = texture;
    s.size = size;
    n.SetSprite(s);
    n.SetLocalPosition(position);
    return n;
}

cl::Node& TextNode(cl::Node& parent, const std::string& name, const std::string& text, float size,
                   cl::Vec3 position, cl::TextAlign align = cl::TextAlign::Center)
{
    cl::Node& n = parent.AddChild(name);
    cl::Text t(text, size, align);
    // A default box only; callers with less room replace it through GetText(), as the level label
    // (220 wide) and the help count (46 wide) do.
    t.box = {300.0f, 60.0f};
    n.SetText(t);
    n.color = Palette::Text;
    n.SetLocalPosition(position);
    return n;
}

// Passing false creates a part that stays hidden, with all its children, until something activates
// it.
cl::Node& Group(cl::Node& parent, const std::string& name, bool active = true)
{
    cl::Node& n = parent.AddChild(name);
    n.SetActive(active);
    return n;
}

// Floating motes of one background picture: slow, long-lived, turning, fading out.
struct Motes {
    // Call sites fill these by position, so reordering the fields would silently change the
    // effects. In {30, 28, 7, 3, 12, 40, 0.85, 0.6} the 7 is the lifetime, the 3 the rate, the 12
    // the burst and the 40 the particle cap.
    float size, speed, lifetime, rate;
    int burst, maxParticles;
    float alpha, endSize;
};

cl::Particles& AddMotes(cl::Node& node, const std::string& texture, const Motes& m, std::uint64_t seed)
{
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = texture;
    p.startSize = m.size;
    p.startSpeed = m.speed;
    p.startRotation = 180.0f;
    p.startLifetime = m.lifetime;
    p.rateOverTime = m.rate;
    p.burstCount = m.burst;
    p.endSizeFactor = m.endSize;
    // White leaves the texture's own colours untouched; only the alpha changes, from the given
    // value down to 0.
    p.startColor = {1, 1, 1, m.alpha};
    p.endColor = {1, 1, 1, 0};
    // The cap has to leave room for the burst plus rate times lifetime. The wide emitter needs
    // about 12 + 3 x 7 = 33 of its 40, a small one 4 + 1.5 x 6 = 13 of its 16.
    p.maxParticles = m.maxParticles;
    p.Seed(seed);
    return p;
}

// A slow drift of the background's own particles: one emitter over the whole screen and four
// small ones spread over it, so they look like a field of motes.
void BackgroundEffect(cl::Node& parent, int index, Game& game)
{
    // Starts hidden, as all eight effects are built up front and stored by index.
    cl::Node& effect = Group(parent, "effectBack" + std::to_string(index), false);
    const std::string texture = "board/eff" + std::to_string(index);
    AddMotes(effect, texture, {30.0f, 28.0f, 7.0f, 3.0f, 12, 40, 0.85f, 0.6f}, 1000u + static_cast<unsigned>(index));
    for (int k = 0; k < 4; ++k) {
        cl::Node& spot = effect.AddChild("spot" + std::to_string(k));
        // Bit patterns of k give the corners: 0 and 2 go left, 1 and 3 right, 0 and 1 up, 2 and 3
        // down. So k = 2 lands at (-220, -260).
        spot.SetLocalPosition({(k % 2 == 0 ? -220.0f : 220.0f), (k < 2 ? 360.0f : -260.0f), 0.0f});
        // Eight seeds are set aside per effect and four used, so no two spots share one: effect 1
        // takes 2008 to 2011, effect 2 starts at 2016. Equal seeds would make spots drift in step.
        AddMotes(spot, texture, {26.0f, 22.0f, 6.0f, 1.5f, 4, 16, 0.8f, 0.5f},
                 2000u + static_cast<unsigned>(index * 8 + k));
    }
    game.effectBack[static_cast<std::size_t>(index)] = &effect;
}

// Leaves objBlack and aniBlack of the ButtonStart unset, because the dimming layer lies outside
// the board; Build fills them right after this returns.
void BuildLaunchButton(cl::Node& board, Game& game)
{
    // Aim line up the launch column, drawn under the units.
    cl::Node& line = SpriteNode(board, "parLine", "board/aim_line", {32.0f, 1100.0f}, {0.0f, -90.0f, 0.0f});
    line.SetActive(false);

    cl::Node& button = board.AddChild("buttonShoot");
    button.SetLocalPosition({0.0f, -700.0f, 0.0f});
    // The touch area belongs to the button while the clips play on its child look, so a clip that
    // moves or scales the look does not shift where a press counts.
    button.AddPointerTarget({220.0f, 220.0f});
    cl::Node& look = button.AddChild("look");
    // Three pictures share one spot, with the charge glow at the back. At rest only Up is active.
    SpriteNode(look, "Charge", "board/launch_charge", {240.0f, 240.0f}).SetActive(false);
    SpriteNode(look, "Up", "board/launch_button", {200.0f, 200.0f});
    SpriteNode(look, "Down", "board/launch_button_down", {200.0f, 200.0f}).SetActive(false);
    cl::ClipPlayer& clips = look.AddBehaviour<cl::ClipPlayer>();

    cl::Node& burst = button.AddChild("parButtonStart");
    const SparkBurst shape{24, 0.3f, 0.5f, 34.0f, 420.0f};
    cl::Particles& par = AddSparkBurst(burst, shape, cl::Color::Hex(0xffd84d), cl::Color::Hex(0xffffff, 0.0f));

    ButtonStart& bs = button.AddBehaviour<ButtonStart>();
    bs.aniButtonStart = &clips;
    bs.buttonLook = &look;
    bs.parButtonStart = &par;
    bs.parLine = &line;
    bs.pcNum = 1;
    game.buttonShoot = &button;
    game.buttonStart = &bs;
}

} // namespace

// Returns the Game while its root is still inactive; the caller gets a reference to a behaviour
// the node tree holds. The parent must therefore outlive any use of it.
Game& BoardScreen::Build(cl::Node& parent, bool keysFromStart)
{
    cl::Node& root = parent.AddChild("Game");
    root.sortOrder = Layers::Board;
    Game& game = root.AddBehaviour<Game>();

    // Back picture, background effects, page-4 and teleport decorations.
    game.imgMapBack = &SpriteNode(root, "imgMapBack", "board/back0", {720.0f, 1280.0f});
    // Added between the back and front pictures, so the motes drift behind the foreground art.
    cl::Node& effects = root.AddChild("effects");
    for (int i = 0; i < 8; ++i) {
        game.spriteMapBack[static_cast<std::size_t>(i)] = "board/back" + std::to_string(i);
        game.spriteMapUp[static_cast<std::size_t>(i)] = "board/front" + std::to_string(i);
        BackgroundEffect(effects, i, game);
    }
    game.effTie = &SpriteNode(root, "effTie", "board/effTie", {720.0f, 1280.0f});
    game.effTie->SetActive(false);
    game.effChuan = &SpriteNode(root, "effChuan", "board/effChuan", {720.0f, 1280.0f});
    game.effChuan->SetActive(false);
    game.imgMapUp = &SpriteNode(root, "imgMapUp", "board/front0", {720.0f, 1280.0f});

    // Dimming layer while the launch button is held (under the board, over the backgrounds).
    cl::Node& black = root.AddChild("black");
    cl::Shape dim;
    dim.size = {720.0f, 1280.0f};
    black.SetShape(dim);
    black.color = cl::Color::Hex(0x070914, 0.45f);
    cl::ClipPlayer& blackClips = black.AddBehaviour<cl::ClipPlayer>();
    black.SetActive(false);

    // The board: the fit node scales the 900-unit board into the canvas; the panel below it is
    // what the shake and the zoom clips move, at rest at (0, 0) and scale 1.
    cl::Node& fit = root.AddChild("boardFit");
    fit.SetLocalPosition({0.0f, BoardOffsetY, 0.0f});
    fit.SetLocalScale(BoardScale);
    cl::Node& board = fit.AddChild("boardPanel");
    game.boardPanel = &board;
    game.boardClips = &board.AddBehaviour<cl::ClipPlayer>();

    cl::Node& cells = board.AddChild("cells");
    // Here line counts the seven rows and row the five columns, hence CellX(row) and CellY(line).
    // Five cells of 180 fill the board's 900 units of width.
    for (int line = 0; line < 7; ++line)
        for (int row = 0; row < 5; ++row)
            SpriteNode(cells, "cell", "board/cell", {180.0f, 180.0f},
                       {CellX(row), CellY(line), 0.0f});

    BuildLaunchButton(board, game);
    game.buttonStart->objBlack = &black;
    game.buttonStart->aniBlack = &blackClips;

    // Must exist before BoardExtras runs, which reads this panel's sibling index to slot the
    // perfect display and the hint mask behind the units.
    game.unitCiclePanel = &board.AddChild("unitCiclePanel");
    game.shootPanel = &board.AddChild("shootPanel");
    game.shoot = &CreateShootSignNode(*game.shootPanel);
    game.panelShootRandom = &board.AddChild("panelShootRandom");
    game.parentText = &board.AddChild("parentText");
    // The key cursor's ring, over the units and their shots.
    cl::Node& keys = board.AddChild("keyCursor");
    BoardCursor& cursor = keys.AddBehaviour<BoardCursor>();
    cursor.game = &game;
    // At 204 against a 180 cell, the ring stands 12 units clear on each side.
    cursor.ring = &SpriteNode(keys, "ring", "board/key_cursor", {204.0f, 204.0f});
    cursor.shownFromStart = keysFromStart;
    game.objWanMeiMov = &Group(board, "objWanMeiMov", false);
    game.imageMiaoZhun = &SpriteNode(board, "imageMiaoZhun", "board/aim_sight", {200.0f, 200.0f});
    game.imageMiaoZhun->SetActive(false);

    // Top bar: level, note bar, pause, undo and win-help buttons.
    cl::Node& top = root.AddChild("top");
    // A night band under the row, as on the map, so the row reads over any page's sky.
    cl::Node& band = top.AddChild("Band");
    cl::Shape bandShape;
    bandShape.size = {720.0f, TopBandHeight};
    band.SetShape(bandShape);
    band.color = cl::Color::Hex(0x0b0f24, 0.85f);
    // The canvas top is at y 640, so centring the band half its height lower puts its upper edge
    // exactly there, whatever TopBandHeight is.
    band.SetLocalPosition({0.0f, 640.0f - TopBandHeight / 2.0f, 0.0f});
    cl::Node& rim = band.AddChild("Rim");
    cl::Shape rimShape;
    rimShape.size = {720.0f, 3.0f};
    rim.SetShape(rimShape);
    rim.color = cl::Color::Hex(0xffd98a, 0.45f);
    // The extra 1.5 is half the rim's thickness, which keeps the 3-unit strip inside the band's
    // lower edge.
    rim.SetLocalPosition({0.0f, -TopBandHeight / 2.0f + 1.5f, 0.0f});
    game.textLevel = &TextNode(top, "textLevel", "Level 1", 40.0f, {-230.0f, TopRowY, 0.0f}, cl::TextAlign::Left);
    game.textLevel->GetText()->box = {220.0f, 60.0f};
    cl::Node& bar = top.AddChild("noteBar");
    bar.SetLocalPosition({-10.0f, NoteBarY, 0.0f});
    bar.SetLocalScale(0.8f);
    SpriteNode(bar, "back", "board/notebar_back", {600.0f, 64.0f});
    cl::Node& fill = SpriteNode(bar, "fillView", "board/notebar_fill", {560.0f, 28.0f}, {-280.0f, 0.0f, 0.0f});
    // The pivot at the left end and the position -280, half of 560, make the fill grow rightwards
    // from a fixed edge as its x scale goes from 0 to 1. At 0.5 it covers -280 to 0; a centred
    // pivot would grow it both ways.
    fill.GetSprite()->pivot = {0.0f, 0.5f};
    fill.SetLocalScale(cl::Vec3{0.0f, 1.0f, 1.0f});
    game.noteFillView = &fill;
    game.imgRect = &bar.AddChild("imgRect");
    game.imgRect->SetLocalPosition({-500.0f, -7.0f, 0.0f});
    game.img1 = &SpriteNode(bar, "img1", "board/note", {40.0f, 40.0f}, {256.0f, 26.0f, 0.0f});
    game.img2 = &SpriteNode(bar, "img2", "board/note", {34.0f, 34.0f}, {340.0f, -24.0f, 0.0f});
    game.img0 = &SpriteNode(bar, "img0", "board/note_icon", {72.0f, 72.0f}, {308.0f, 0.0f, 0.0f});

    cl::Node& help = SpriteNode(top, "buttonHelp", "ui/pause", {84.0f, 84.0f}, {300.0f, TopRowY, 0.0f});
    // The 96-unit targets of the three row buttons meet without overlapping: pause covers x 252 to
    // 348, undo 156 to 252 and win help 52 to 148. Moving or widening one makes neighbours compete
    // for a press.
    help.AddPointerTarget({96.0f, 96.0f}).onClick = [&game](const cl::PointerEvent&) { game.ClickHelp(); };
    game.buttonHelp = &help;
    cl::Node& set = top.AddChild("buttonSet");
    // With no picture and a target of 1 by 1, this node is in practice not something a finger
    // hits; it gives Game its buttonSet and a route to ClickSet.
    set.AddPointerTarget({1.0f, 1.0f}).onClick = [&game](const cl::PointerEvent&) { game.ClickSet(); };
    game.buttonSet = &set;
    // The undo beside the pause button (normal mode), the win help beside it.
    cl::Node& undo = SpriteNode(top, "buttonUndo", "ui/undo", {78.0f, 78.0f}, {204.0f, TopRowY + 5.0f, 0.0f});
    undo.AddPointerTarget({96.0f, 96.0f}).onClick = [&game](const cl::PointerEvent&) { game.ClickUndo(); };
    undo.SetActive(false);
    game.buttonUndo = &undo;
    cl::Node& winHelp = SpriteNode(top, "buttonWinHelp", "items/item1", {84.0f, 84.0f}, {100.0f, TopRowY, 0.0f});
    winHelp.AddPointerTarget({96.0f, 96.0f}).onClick = [&game](const cl::PointerEvent&) { game.ClickWinHelp(); };
    game.buttonWinHelp = &winHelp;
    // The count sits on its own badge, dark on gold as the item bar's counts, readable over the
    // moon and the night alike.
    cl::Node& helpBack = winHelp.AddChild("textHelpNumBack");
    helpBack.SetLocalPosition({32.0f, -27.0f, 0.0f});
    cl::Shape pill;
    pill.kind = cl::ShapeKind::RoundedRect;
    pill.size = {46.0f, 30.0f};
    // Half the height of 30, which makes the short ends full half circles.
    pill.cornerRadius = 15.0f;
    pill.outlineColor = Palette::DarkText;
    pill.outlineWidth = 2.0f;
    helpBack.SetShape(pill);
    helpBack.color = cl::Color::Hex(BoardScreen::CountBadge);
    game.textHelpNumBack = &helpBack;
    // A child of the badge, so hiding the badge hides the count too.
    cl::Node& helpNum = TextNode(helpBack, "textHelpNum", "", 22.0f, {0.0f, 1.0f, 0.0f});
    helpNum.GetText()->box = {46.0f, 30.0f};
    helpNum.color = cl::Color::Hex(BoardScreen::CountText);
    game.textHelpNum = &helpNum;
    // Left without a drawable on purpose of the next step: BoardExtras gives it the advert picture
    // and its place only while it has none.
    game.imageHelpAD = &Group(winHelp, "imageHelpAD", false);

    // Aid tip, hints, item bar and hazard panels: parents their own work fills.
    game.fuzhiKuang = &Group(root, "fuzhiKuang", false);
    game.textFuzhu = &Group(root, "textFuzhu", false);
    game.fuzhuKai = &Group(root, "fuzhuKai", false);
    game.fuzhuGuan = &Group(root, "fuzhuGuan", false);
    // BoardExtras later moves hintRing under hintAni and places the pair at the win-help button,
    // so both must be made before it runs.
    game.objHintAni = &Group(root, "hintAni", false);
    game.objHintRing = &Group(root, "hintRing", false);
    game.objRectItem = &Group(root, "objRectItem", false);
    game.objRectItem->SetLocalPosition({0.0f, -560.0f, 0.0f});
    game.buttonJian = &Group(root, "buttonJian", false);
    // The key cursor's ring off the board, over the item bar and the top row.
    cl::Node& rowKeys = root.AddChild("keyCursorRows");
    // A second ring is needed because the first lives under the board and takes its scale, offset
    // and shake; this one stays in the root's units.
    cursor.rowRing = &SpriteNode(rowKeys, "ring", "board/key_cursor", {204.0f, 204.0f});
    game.objHazardPanels = &Group(root, "hazardPanels", false);

    // These calls dereference nodes stored in Game above, among them the unit panel, aim sight,
    // win-help button and hint groups, so they cannot move up.
    BoardExtras::Build(root, board, game);
    HazardScreen::Build(root, board, game);
    GuideScreen::Build(root, game);

    // Note tokens fly over everything.
    game.RewardPanel = &root.AddChild("RewardPanel");

    // Hidden only after everything is wired; the screen appears once its root is activated.
    root.SetActive(false);
    return game;
}
