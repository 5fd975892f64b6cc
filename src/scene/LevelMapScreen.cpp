/*
 * Builds the level map's node tree in code and wires it to SelectLevel, which holds pointers to
 * the nodes, the picture names and the factories it needs later. Build makes the root and the map
 * behaviour first, then runs one helper per part of the screen. Nodes on the same layer are drawn
 * in tree order, so the order of those calls is the stacking of the screen; guides and panels step
 * out of it with a sortOrder of their own. Input runs the other way: buttons and pointer targets
 * hold lambdas that refer to the map or the start panel and call its methods.
 */
#include "scene/LevelMapScreen.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "kit/Palette.h"
#include "levelmap/AptFlyLevel.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/MapPages.h"
#include "levelmap/SelectDrag.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StarLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "scene/SceneBuilder.h"
#include "screens/UIManager.h"

namespace {

using K = NodeKit;

// Positions are in canvas units from the canvas's centre, y upwards.
constexpr float TopBarY = 604.0f;
constexpr float BottomRowY = -576.0f;
constexpr cl::Vec3 TabAt{290.0f, 522.0f, 0.0f};
// Measured from the tab: with the tab at rest the strip's centre is at 522 + 225 = 747, and the
// foot of its backing at 747 - 6 - 125 = 616, behind the top bar's band, which spans 560 to 640.
constexpr float ChaptersAbove = 225.0f;   // the strip's centre over its tab
// Shared by the closed picture, the opened pictures and the tap area at the page's end, so the
// three keep the same size.
constexpr float MarkerSize = 150.0f;
constexpr cl::Vec2 Page9Decoration{-190.0f, 390.0f};
// The lit shrine's node rests at scale 120, so its picture and tap area are divided by the same
// number: 130 / 120 is about 1.08 units, shown as 130. Code that sets big121's scale has to work
// round this value; at scale 1 the shrine would be about one unit wide.
constexpr float Big121Rest = 120.0f;
// A level's score under its button.
constexpr float ScoreY = -79.0f;
// The hard mode's word on the mode switch: the warnings' coral, light enough to read on the pill.
constexpr cl::Color HardWord = cl::Color::Hex(0xff9d8f);

// Joins name and number without padding, so ("map/end", 3) gives "map/end3". It makes both node
// names and picture names, so the numbers must match the pictures' own.
std::string Index(const std::string& name, std::size_t i) { return name + std::to_string(i); }

// The page layouts are in world units of 100 canvas units each: (1.2, -0.5) becomes (120, -50).
// Depth is dropped.
cl::Vec3 Canvas(cl::Vec3 world) { return {world.x * 100.0f, world.y * 100.0f, 0.0f}; }

// Settings common to the screen's emitters; callers adjust the returned emitter further. Callers
// pass an end colour with alpha 0, so particles fade out while they shrink to 0.4 of their size. A
// rate of 0 leaves the emission to a burst the caller sets. Each emitter gets a seed of its own,
// so no two share one sequence.
cl::Particles& Emitter(cl::Node& node, const std::string& texture, float size, float speed, float lifetime, float rate,
                       cl::Color start, cl::Color end, std::uint64_t seed)
{
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = texture;
    p.startSize = size;
    p.startSpeed = speed;
    p.startRotation = 180.0f;
    p.startLifetime = lifetime;
    p.rateOverTime = rate;
    p.startColor = start;
    p.endColor = end;
    p.endSizeFactor = 0.4f;
    p.Seed(seed);
    return p;
}

// Particles rising in a cone from their node.
cl::Particles& Rising(cl::Node& node, const std::string& texture, float size, float speed, float lifetime, float rate,
                      cl::Color start, cl::Color end, std::uint64_t seed, float spread, int most)
{
    cl::Particles& p = Emitter(node, texture, size, speed, lifetime, rate, start, end, seed);
    // Directions are in degrees, and 90 is straight up; spread opens the cone around it.
    p.direction = 90.0f;
    p.spread = spread;
    p.maxParticles = most;
    return p;
}

// A one-shot burst, restarted by the code that plays it.
cl::Node& Burst(cl::Node& parent, const std::string& name, const std::string& texture, int count, float speed,
                cl::Color colour, std::uint64_t seed)
{
    cl::Node& node = K::Group(parent, name, {}, false);
    // The rate is 0, so the burst is the only source. The end colour is the start colour at alpha
    // 0, which fades the sparks without changing their hue.
    cl::Particles& p = Emitter(node, texture, 40.0f, speed, 1.1f, 0.0f, colour, {colour.r, colour.g, colour.b, 0.0f}, seed);
    p.burstCount = count;
    p.looping = false;
    p.playOnAwake = false;
    p.gravity = {0.0f, -120.0f};
    // Room for the whole burst at once; a lower cap would cut it short.
    p.maxParticles = count;
    return node;
}

// Sparks circling a point to draw the eye, until hidden.
cl::Node& Attention(cl::Node& parent, const std::string& name, cl::Vec3 at, float radius, std::uint64_t seed)
{
    cl::Node& node = K::Group(parent, name, at, false);
    // The radius goes in as the speed: over a life of one second a spark covers about that
    // distance, so 70 reaches some 70 units out. At 16 a second about 16 are alive, well under the
    // cap of 32.
    cl::Particles& p = Emitter(node, "board/spark", 30.0f, radius, 1.0f, 16.0f, cl::Color::Hex(0xffe9a8),
                               Palette::Alpha(Palette::Gold, 0.0f), seed);
    p.playOnAwake = false;
    p.maxParticles = 32;
    return node;
}

// A night band across the canvas with a warm rim along its foot.
cl::Node& Band(cl::Node& parent, const std::string& name, float height, cl::Vec3 at, float alpha)
{
    cl::Node& band = parent.AddChild(name);
    cl::Shape fill;
    fill.size = {cl::CanvasWidth, height};
    band.SetShape(fill);
    band.color = cl::Color::Hex(0x0b0f24, alpha);
    band.SetLocalPosition(at);
    cl::Node& rim = band.AddChild("Rim");
    cl::Shape line;
    line.size = {cl::CanvasWidth, 3.0f};
    rim.SetShape(line);
    rim.color = cl::Color::Hex(0xffd98a, 0.45f);
    // Half the rim's thickness above the band's foot, so the rim lies inside the band: for a
    // height of 80 that is -40 + 1.5 = -38.5.
    rim.SetLocalPosition({0.0f, -height / 2.0f + 1.5f, 0.0f});
    return band;
}

// ---------------------------------------------------------------- page art

void BuildBackground(cl::Node& root, SelectLevel& map)
{
    map.imgBack = &K::Picture(root, "imgBack", "board/back0", {cl::CanvasWidth, cl::CanvasHeight});
    // The backgrounds are counted apart from the pages. The same index m picks the back picture,
    // the front picture, the motes and the ambient group, so the four tables must stay in step.
    for (std::size_t m = 0; m < 8; ++m) {
        map.spriteImgBack[m] = Index("board/back", m);
        map.spriteImgBackUp[m] = Index("board/front", m);
    }
    // The motes of each background drifting over the page.
    cl::Node& effects = K::Group(root, "effects");
    for (std::size_t m = 0; m < 8; ++m) {
        cl::Node& effect = K::Group(effects, Index("effectBack", m), {}, false);
        // The spots stand at x -200, 0 and 200, the middle one high and the outer two low, which
        // spreads the motes over the page.
        for (int k = 0; k < 3; ++k) {
            cl::Node& spot = K::Group(effect, Index("spot", static_cast<std::size_t>(k)),
                                      {-200.0f + 200.0f * static_cast<float>(k), k == 1 ? 260.0f : -180.0f, 0.0f});
            // The seeds step by 8 per background and by 1 per spot, so they never meet: background
            // 7, spot 2 has 3000 + 56 + 2 = 3058, still below the 3200 used further down.
            cl::Particles& p = Emitter(spot, Index("board/eff", m), 26.0f, 26.0f, 7.0f, 1.6f,
                                       {1.0f, 1.0f, 1.0f, 0.85f}, {1.0f, 1.0f, 1.0f, 0.0f}, 3000u + m * 8u + static_cast<unsigned>(k));
            // The burst gives the page some motes from the start, before the slow rate adds up. At
            // 1.6 a second and 7 seconds of life about 11 are alive, and with these 5 that stays
            // under the cap of 18.
            p.burstCount = 5;
            p.maxParticles = 18;
            p.endSizeFactor = 0.6f;
        }
        map.effectBack[m] = &effect;
    }
    // Page 5's crystals give off a slow shimmer of their own.
    cl::Node& chuan = K::Group(effects, "effChuan", {0.0f, -300.0f, 0.0f}, false);
    // Five a second living three seconds make about 15, under the cap of 20.
    Rising(chuan, "board/eff4", 34.0f, 60.0f, 3.0f, 5.0f, cl::Color::Hex(0xc9f4ff, 0.9f), cl::Color::Hex(0xa98bff, 0.0f),
           3200u, 70.0f, 20);
    map.effChuan = &chuan;
}

// One piece of a background's ambient animation: a picture whose clip plays while it is shown.
cl::Node& AmbientPiece(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                       cl::Vec3 at, const char* clip)
{
    cl::Node& piece = K::Picture(parent, name, texture, size, at);
    // The clip is chosen once, here; afterwards the map only has to show or hide the group the
    // piece hangs in.
    piece.AddBehaviour<cl::ClipPlayer>().Play(clip);
    return piece;
}

// Makes one hidden group per background and fills it with the pieces that suit that picture. The
// groups count from 0 like the pictures, so group 4 goes with board/back4. A new piece needs only
// its group's index, as the map handles whole groups.
void BuildAmbient(cl::Node& root, SelectLevel& map)
{
    cl::Node& ambient = K::Group(root, "ambient");
    std::array<cl::Node*, 8> groups{};
    for (std::size_t m = 0; m < 8; ++m) groups[m] = &K::Group(ambient, Index("aniMap", m), {}, false);
    // 0 glade: shooting stars.
    AmbientPiece(*groups[0], "Shoot0", "map/shooting_star", {220.0f, 40.0f}, {120.0f, 430.0f, 0.0f}, "Map-ShootingStar");
    AmbientPiece(*groups[0], "Shoot1", "map/shooting_star", {160.0f, 30.0f}, {-200.0f, 330.0f, 0.0f}, "Map-ShootingStarLate");
    // 1 river: moonlight glinting on the water.
    AmbientPiece(*groups[1], "Glint0", "map/ripple", {150.0f, 22.0f}, {-40.0f, -240.0f, 0.0f}, "Map-Ripple");
    AmbientPiece(*groups[1], "Glint1", "map/ripple", {110.0f, 18.0f}, {60.0f, -420.0f, 0.0f}, "Map-RippleLate");
    // 2 mushrooms: their caps glow in turn.
    AmbientPiece(*groups[2], "Glow0", "map/mush_glow", {260.0f, 220.0f}, {-280.0f, -90.0f, 0.0f}, "Map-Glow");
    AmbientPiece(*groups[2], "Glow1", "map/mush_glow", {280.0f, 240.0f}, {216.0f, -300.0f, 0.0f}, "Map-GlowLate");
    // 3 lanterns: sky lanterns rise along the edges.
    AmbientPiece(*groups[3], "Lantern0", "map/sky_lantern", {40.0f, 54.0f}, {-330.0f, -560.0f, 0.0f}, "Map-Rise");
    AmbientPiece(*groups[3], "Lantern1", "map/sky_lantern", {34.0f, 46.0f}, {334.0f, -600.0f, 0.0f}, "Map-RiseLate");
    // 4 crystals: a gleam runs up them.
    AmbientPiece(*groups[4], "Gleam0", "map/gleam", {90.0f, 90.0f}, {-320.0f, -30.0f, 0.0f}, "Map-Gleam");
    AmbientPiece(*groups[4], "Gleam1", "map/gleam", {80.0f, 80.0f}, {300.0f, -40.0f, 0.0f}, "Map-GleamLate");
    // 5 snow: a cloud drifts past the moon.
    AmbientPiece(*groups[5], "Cloud0", "map/cloud", {300.0f, 110.0f}, {0.0f, 470.0f, 0.0f}, "Map-Drift");
    AmbientPiece(*groups[5], "Cloud1", "map/cloud", {220.0f, 80.0f}, {0.0f, 360.0f, 0.0f}, "Map-DriftLate");
    // 6 ruins: the runes on the stones breathe.
    AmbientPiece(*groups[6], "Rune0", "map/rune", {70.0f, 70.0f}, {-295.0f, -160.0f, 0.0f}, "Map-Rune");
    AmbientPiece(*groups[6], "Rune1", "map/rune", {60.0f, 60.0f}, {295.0f, -230.0f, 0.0f}, "Map-RuneLate");
    // 7 aurora: the lights wave.
    AmbientPiece(*groups[7], "Aurora", "map/aurora", {900.0f, 260.0f}, {0.0f, 330.0f, 0.0f}, "Map-Aurora");
    for (std::size_t m = 0; m < 8; ++m) map.aniMap[m] = groups[m];
}

// ---------------------------------------------------------------- footprints, markers, stars

// A point of the bent path from a to b (a quadratic curve bowed sideways by `bend` of its length),
// with the direction it runs in, in degrees.
struct PathPoint {
    // In canvas units, like the ends of the path.
    cl::Vec2 at;
    // Counted anticlockwise from the right: 0 runs right, 90 straight up; it lies between -180 and
    // 180.
    float angle;
};

// Here t runs from 0 at a to 1 at b. The control point is shifted by bend times the length, and
// the curve itself by half of that at its middle. From (0, 0) to (100, 0) with bend 0.16 the
// control point is (50, 16), and t = 0.5 gives (50, 8) with angle 0. A positive bend bows to the
// left of the way from a to b.
PathPoint Bent(cl::Vec2 a, cl::Vec2 b, float bend, float t)
{
    const cl::Vec2 d = b - a;
    const float length = d.Length();
    // The two points must differ, as a length of 0 would divide by zero here.
    const cl::Vec2 normal{-d.y / length, d.x / length};
    const cl::Vec2 control = (a + b) * 0.5f + normal * (bend * length);
    const float u = 1.0f - t;
    const cl::Vec2 at = a * (u * u) + control * (2.0f * u * t) + b * (t * t);
    // The curve's derivative at t. It is not normalised, since only its direction is used.
    const cl::Vec2 tangent = (control - a) * (2.0f * u) + (b - control) * (2.0f * t);
    return {at, std::atan2(tangent.y, tangent.x) / cl::DegToRad};
}

// Lays a trail of footprints for every page, each page in a hidden group of its own. The prints
// are added in walking order and the all-perfect mark after them, so a print's place among the
// group's children is also its number along the trail.
void BuildSteps(cl::Node& root, SelectLevel& map)
{
    map.stepSprite = {"map/foot_dim", "map/foot_lit"};
    cl::Node& steps = K::Group(root, "steps");
    for (int p = 0; p < MapPages::PageCount; ++p) {
        const auto page = static_cast<std::size_t>(p);
        cl::Node& group = K::Group(steps, Index("panelStep", page), {}, false);
        const MapPages::Layout& layout = MapPages::PageLayout(p);
        // Counts over the whole page, not per stretch, so left and right go on alternating where
        // one stretch ends and the next begins.
        int foot = 0;
        for (int i = 0; i < MapPages::LevelsPerPage; ++i) {
            const cl::Vec2 a = Canvas(layout[static_cast<std::size_t>(i)]).XY();
            // A layout holds one point more than the page has levels: the last stretch leads from
            // the last level to the page's end.
            const cl::Vec2 b = Canvas(layout[static_cast<std::size_t>(i + 1)]).XY();
            const int n = MapPages::stepNum[page][static_cast<std::size_t>(i)];
            // Stretches bow left and right in turn, which makes the trail wind.
            const float bend = i % 2 == 0 ? 0.16f : -0.16f;
            for (int k = 0; k < n; ++k, ++foot) {
                // Dividing by n + 1 keeps the prints off both ends, where the buttons stand: three
                // prints fall at 0.25, 0.5 and 0.75. A stretch with n = 0 gets none.
                const PathPoint pp = Bent(a, b, bend, static_cast<float>(k + 1) / static_cast<float>(n + 1));
                // Left and right feet in turn, a little to each side of the path.
                const float side = foot % 2 == 0 ? 7.0f : -7.0f;
                // A quarter turn anticlockwise from the walking direction points to its left, so a
                // positive side is the left foot and a negative one the right.
                const float r = (pp.angle + 90.0f) * cl::DegToRad;
                cl::Node& step = K::Picture(group, Index("step", static_cast<std::size_t>(foot)), map.stepSprite[0],
                                            {30.0f, 42.0f},
                                            {pp.at.x + std::cos(r) * side, pp.at.y + std::sin(r) * side, 0.0f});
                // The foot picture points up, so a heading of 90 needs no turn and a heading of 0
                // turns it by -90.
                step.SetRotationZ(pp.angle - 90.0f);
                // One picture serves both feet; the right one is mirrored.
                step.GetSprite()->flipX = foot % 2 != 0;
            }
        }
        // The page's all-perfect mark.
        const cl::Vec2 mark = MapPages::ClearMark(p);
        cl::Node& clear = K::Group(group, Index("aniClear", page), {mark.x, mark.y, 0.0f}, false);
        K::Picture(clear, "Rosette", "map/clear", {104.0f, 104.0f});
        K::Label(clear, "Caption", "All perfect", 20.0f, {0.0f, -62.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center,
                 {160.0f, 30.0f});
        // The player is stored without a clip, so nothing moves until the map plays one.
        map.aniClear[page] = &clear.AddBehaviour<cl::ClipPlayer>();
        map.panelStep[page] = &group;
    }
}

// Makes what stands at the end of a page: a closed picture, an opened one for each page, and a tap
// area over them. None of these gets a position here, so they sit at the root's centre until the
// map places them.
void BuildMarkers(cl::Node& root, SelectLevel& map)
{
    cl::Node& closed = K::Picture(root, "btnBigLevel", "map/end0", {MarkerSize, MarkerSize});
    // The tint dulls the picture while the way on is closed.
    closed.color = cl::Color::Hex(0x8c93c4);
    K::Picture(closed, "Lock", "map/gate_lock", {60.0f, 60.0f}, {0.0f, -36.0f, 0.0f});
    map.btnBigLevel = &closed;
    cl::Node& opened = K::Group(root, "objPanelBtnBig", {}, false);
    // Every page has its own glow and picture in the same spot, all hidden, so the map has to show
    // one and hide the others as the page changes.
    for (std::size_t p = 0; p < static_cast<std::size_t>(MapPages::PageCount); ++p) {
        map.sprBtnBig[p] = Index("map/end", p);
        cl::Node& ani = K::Group(opened, Index("aniBtnBig", p), {}, false);
        K::Picture(ani, "Glow", "map/end_glow", {MarkerSize * 1.7f, MarkerSize * 1.7f});
        K::Picture(ani, "Pic", map.sprBtnBig[p], {MarkerSize, MarkerSize});
        ani.AddBehaviour<cl::ClipPlayer>().Play("BigLevel-Open");
        map.aniBtnBig[p] = &ani;
    }
    map.objPanelBtnBig = &opened;
    cl::Node& stone = root.AddChild("buttonStone");
    // The tap area is a node of its own, after both pictures, so one handler serves the closed and
    // the opened state and StoneClick has to tell them apart.
    stone.AddPointerTarget({MarkerSize, MarkerSize}).onClick = [&map](const cl::PointerEvent&) { map.StoneClick(); };
    map.buttonStone = &stone;

    // Page 9's lantern shrine, dark until the page is passed; its tap areas go with it.
    const cl::Vec3 deco{Page9Decoration.x, Page9Decoration.y, 0.0f};
    cl::Node& shrine = K::Picture(root, "big120", "map/deco_closed", {130.0f, 130.0f}, deco);
    shrine.SetActive(false);
    cl::Node& tap1 = shrine.AddChild("buttonStone1");
    // The dark and the lit shrine each carry their own tap area, so the picture that is shown
    // decides whether StoneClick1 or StoneClick2 is called.
    tap1.AddPointerTarget({130.0f, 130.0f}).onClick = [&map](const cl::PointerEvent&) { map.StoneClick1(); };
    cl::Node& lit = K::Picture(root, "big121", "map/deco_open", {130.0f / Big121Rest, 130.0f / Big121Rest}, deco);
    lit.SetLocalScale(Big121Rest);
    lit.SetActive(false);
    cl::Node& tap2 = lit.AddChild("buttonStone2");
    tap2.AddPointerTarget({130.0f / Big121Rest, 130.0f / Big121Rest}).onClick = [&map](const cl::PointerEvent&) {
        map.StoneClick2();
    };
    map.big120 = &shrine;
    map.big121 = &lit;
    map.buttonStone1 = &tap1;
    map.buttonStone2 = &tap2;
}

// The star display: the stars owned on a plaque that ends in the star holding the page's
// requirement. The plaque is the star's picture, drawn first; its parent is half size.
void BuildStarNeed(cl::Node& root, SelectLevel& map)
{
    cl::Node& need = K::Group(root, "StarNeed", {-97.5f, 28.0f, 0.0f});
    // Everything below is laid out at double size: the plaque of 300 by 100 shows as 150 by 50.
    need.SetLocalScale(0.5f);
    map.imgStar = &K::Picture(need, "imgStar", "map/star_plaque", {300.0f, 100.0f});
    // The pivot lies 250 units along the 300 of the picture, so the plaque reaches 250 to the left
    // and 50 to the right of imgStar's position, and scaling it keeps that point still.
    map.imgStar->GetSprite()->pivot = {250.0f / 300.0f, 0.5f};
    map.text1 = &K::Label(need, "text1", "0", 56.0f, {}, {1.0f, 1.0f, 1.0f, 1.0f}, cl::TextAlign::Center, {160.0f, 80.0f});
    map.text0 = &K::Label(need, "text0", "/0", 40.0f, {}, Palette::DarkText, cl::TextAlign::Center, {90.0f, 56.0f});
}

// ---------------------------------------------------------------- around the page

void BuildTopBar(cl::Node& root, SelectLevel& map)
{
    cl::Node& bar = K::Group(root, "TopBar");
    Band(bar, "Band", 80.0f, {0.0f, TopBarY - 4.0f, 0.0f}, 0.85f);
    map.imgStarLeft = &K::Picture(bar, "imgStarLeft", "ui/star", {56.0f, 56.0f}, {-318.0f, TopBarY, 0.0f});
    // A node without a picture at the star icon's exact place; if the icon moves, this has to move
    // with it.
    map.imgStarUp = &K::Group(bar, "imgStarUp", {-318.0f, TopBarY, 0.0f});
    // A left-aligned label starts at its box's left edge: -236 - 50 = -286, just past the icon's
    // right edge at -318 + 28 = -290. Widening a box means moving its centre too.
    map.textStarNum = &K::Label(bar, "textStarNum", "0", 36.0f, {-236.0f, TopBarY, 0.0f}, Palette::Text, cl::TextAlign::Left,
                                {100.0f, 50.0f});

    K::Picture(bar, "EnergyIcon", "ui/energy", {54.0f, 54.0f}, {-160.0f, TopBarY, 0.0f});
    // This label and the timer below it are also handed to the UI manager at the end of Build, so
    // two classes hold them.
    map.textATP = &K::Label(bar, "textATP", "100", 34.0f, {-82.0f, TopBarY + 10.0f, 0.0f}, Palette::Text, cl::TextAlign::Left,
                            {100.0f, 44.0f});
    map.textATPTime = &K::Label(bar, "textATPTime", "00:60", 20.0f, {-82.0f, TopBarY - 20.0f, 0.0f}, Palette::SecondaryText,
                                cl::TextAlign::Left, {100.0f, 28.0f});
    map.buttonAD = &K::Button(bar, "buttonAD", "map/energy_plus", {58.0f, 46.0f}, {-6.0f, TopBarY, 0.0f}, "",
                              [&map] { map.ClickAD(); });

    // Icon and number are children of the button, so the whole pill opens the meter and they are
    // placed from its centre.
    cl::Node& wisdom = K::Button(bar, "btnZhihui", "map/counter_back", {190.0f, 60.0f}, {150.0f, TopBarY, 0.0f}, "",
                                 [&map] { map.ClickZhihui(); });
    K::Picture(wisdom, "Icon", "ui/wisdom", {54.0f, 54.0f}, {-66.0f, 2.0f, 0.0f});
    map.textZhihui = &K::Label(wisdom, "textZhihui", "0", 32.0f, {26.0f, 0.0f, 0.0f}, Palette::Gold, cl::TextAlign::Left,
                               {120.0f, 44.0f});

    cl::Node& set = K::Button(bar, "btnSet", "ui/button_round", {70.0f, 70.0f}, {318.0f, TopBarY, 0.0f}, "",
                              [&map] { map.ShowSet(); });
    K::Picture(set, "Icon", "ui/settings", {42.0f, 42.0f});
    map.btnSet = &set;
}

// Gives the round buttons of the bottom row one size and height, so only the icon, the x and the
// action differ. The action is taken by value and moved into the button.
cl::Node& RoundButton(cl::Node& root, const std::string& name, const std::string& icon, float x,
                      std::function<void()> onClick)
{
    cl::Node& button = K::Button(root, name, "ui/button_round", {86.0f, 86.0f}, {x, BottomRowY, 0.0f}, "",
                                 std::move(onClick));
    K::Picture(button, "Icon", icon, {52.0f, 52.0f});
    return button;
}

void BuildBottomRow(cl::Node& root, SelectLevel& map)
{
    // The lambdas keep a reference to the map, which is a behaviour of the root these buttons hang
    // under, so the two go together.
    map.btnHome = &RoundButton(root, "btnHome", "ui/home", -300.0f, [&map] { map.ShowHome(); });
    map.btnBook = &RoundButton(root, "btnBook", "ui/book", -176.0f, [&map] { map.ClickBook(); });
    map.btnPin = &RoundButton(root, "btnPin", "ui/gallery", -62.0f, [&map] { map.ClickPin(); });

    // One point for the switch, its burst and the sparks of its reveal, so they stay centred on
    // each other.
    const cl::Vec3 at{262.0f, BottomRowY, 0.0f};
    cl::Node& model = K::Button(root, "buttonModel", "map/mode_pill", {184.0f, 78.0f}, at, "", [&map] { map.ClickModel(); });
    // The two faces lie in the same place in the button. Normal starts shown and Hard hidden, and
    // a change of mode has to switch both.
    cl::Node& normal = K::Group(model, "objModel0");
    K::Picture(normal, "Icon", "ui/mode_normal", {50.0f, 50.0f}, {-52.0f, 2.0f, 0.0f});
    K::Label(normal, "Word", "Normal", 28.0f, {22.0f, 2.0f, 0.0f}, Palette::Text, cl::TextAlign::Center, {110.0f, 40.0f});
    cl::Node& hard = K::Group(model, "objModel1", {}, false);
    K::Picture(hard, "Icon", "ui/mode_hard", {50.0f, 50.0f}, {-52.0f, 2.0f, 0.0f});
    K::Label(hard, "Word", "Hard", 28.0f, {22.0f, 2.0f, 0.0f}, HardWord, cl::TextAlign::Center, {110.0f, 40.0f});
    map.buttonModel = &model;
    map.objModel0 = &normal;
    map.objModel1 = &hard;
    cl::Node& swap = K::Group(root, "objModelQiehuan", at);
    cl::Particles& burst = Emitter(swap, "board/spark", 36.0f, 260.0f, 0.6f, 0.0f, cl::Color::Hex(0xffe9a8),
                                   cl::Color::Hex(0xff7a4d, 0.0f), 3300u);
    // With a rate of 0 and no start on waking, the node can stay active and show nothing until the
    // burst is played.
    burst.burstCount = 18;
    burst.looping = false;
    burst.playOnAwake = false;
    map.objModelQiehuan = &swap;
    // The sparkles keep off the button's word: the reveal's under the whole button (it plays
    // before the button shows), the attention's round the icon, under it.
    map.objModelPar = &Attention(root, "objModelPar", at, 70.0f, 3310u);
    // Taking the button's index pushes the button one place up: with the button at 5, the sparks
    // move to 5 and the button to 6, so it is drawn over them.
    map.objModelPar->SetSiblingIndex(model.SiblingIndex());
    map.objGuidParModel = &Attention(model, "objGuidParModel", {-52.0f, 2.0f, 0.0f}, 30.0f, 3320u);
    // Inside the button, first place means over its own picture but under the icon and the word.
    map.objGuidParModel->SetAsFirstSibling();
}

// Built after the front picture and before the footprints, so the frame covers the scenery but not
// the trail or the buttons. The frame and its embers share one node, which turns the whole hard
// look on or off.
void BuildHardFrame(cl::Node& root, SelectLevel& map)
{
    cl::Node& buff = K::Group(root, "objBuff", {}, false);
    K::Picture(buff, "Frame", "map/hard_frame", {cl::CanvasWidth, cl::CanvasHeight});
    cl::Node& embers = K::Group(buff, "Embers", {0.0f, -620.0f, 0.0f});
    // The embers start near the foot of the screen and rise about 90 * 5 = 450 units. Some 25 are
    // alive at once, under the cap of 30.
    Rising(embers, "board/spark", 22.0f, 90.0f, 5.0f, 5.0f, cl::Color::Hex(0xffa24d, 0.9f), Palette::Alpha(Palette::Coral, 0.0f),
           3400u, 50.0f, 30);
    map.objBuff = &buff;
}

// The chapter strip hangs over its tab, above the top of the screen while raised; lowered it
// shows under the top bar.
void BuildStrip(cl::Node& root, SelectLevel& map)
{
    // The strip is a child of this tab, so moving the tab carries the chapters, the handle and the
    // arrows along.
    cl::Node& tab = K::Button(root, "buttonPage", "map/tab", {140.0f, 52.0f}, TabAt, "", [&map] { map.ShowPage(); });
    K::Label(tab, "Word", "Chapters", 22.0f, {12.0f, 2.0f, 0.0f}, Palette::Text, cl::TextAlign::Center, {100.0f, 32.0f});
    map.imgR0 = &K::Picture(tab, "imgR0", "ui/arrow", {30.0f, 30.0f}, {-48.0f, 1.0f, 0.0f});
    // The two arrows are one picture turned opposite ways in the same place; which one shows is
    // left to the map.
    map.imgR0->SetRotationZ(90.0f);
    map.imgR1 = &K::Picture(tab, "imgR1", "ui/arrow", {30.0f, 30.0f}, {-48.0f, 1.0f, 0.0f});
    map.imgR1->SetRotationZ(-90.0f);
    map.buttonPage = &tab;
    // Round the tab's arrow and under it, off the word.
    map.objGuidPar2 = &Attention(tab, "objGuidPar2", {-48.0f, 1.0f, 0.0f}, 30.0f, 3500u);
    map.objGuidPar2->SetAsFirstSibling();

    // Taking the tab's x off again centres the strip on the canvas: 290 - 290 = 0.
    cl::Node& chapters = K::Group(tab, "Chapters", {-TabAt.x, ChaptersAbove, 0.0f});
    // This comes after the sparks were made first, so the strip goes below them as well: strip,
    // sparks, then the word and the arrows.
    chapters.SetSiblingIndex(0);   // under the tab
    cl::Node& back = Band(chapters, "Back", 250.0f, {0.0f, -6.0f, 0.0f}, 0.94f);
    // Taps on the strip's backing stop there; drags still slide the strip.
    back.AddPointerTarget({cl::CanvasWidth, 250.0f}).onClick = [](const cl::PointerEvent&) {};
    cl::Node& view = K::Group(chapters, "StripView", {0.0f, 16.0f, 0.0f});
    // Positions inside the strip are in its own units: a shift of d there shows as d * StripScale
    // on the canvas, so pointer distances have to be converted before they move it.
    view.SetLocalScale(LevelMapScreen::StripScale);
    cl::Node& strip = K::Group(view, "bigBtnPanel");
    map.bigBtnPanel = &strip;
    for (std::size_t k = 0; k < static_cast<std::size_t>(MapPages::PageCount); ++k) {
        const float x = LevelMapScreen::FirstChapterX + LevelMapScreen::ChapterSpacing * static_cast<float>(k);
        // The looks by index: 0 closed, 1 open, 2 hard. The card is built with the open one.
        map.sprBig[k] = {"map/chapter_closed", "map/chapter_open", "map/chapter_hard"};
        const int i = static_cast<int>(k);
        // The number is captured by value, so each card keeps its own chapter; the loop's variable
        // is gone by the time of a click.
        cl::Node& card = K::Button(strip, Index("btnBig", k), map.sprBig[k][1], {350.0f, 180.0f}, {x, 0.0f, 0.0f}, "",
                                   [&map, i] { map.ClickBig(i); });
        // The frame is 30 units larger each way than the card, so 15 show on every side. Its clip
        // is set once and the map only shows or hides the frame.
        map.imgChoose[k] = &K::Picture(card, Index("imgChoose", k), "map/chapter_choose", {380.0f, 210.0f});
        map.imgChoose[k]->SetActive(false);
        map.imgChoose[k]->AddBehaviour<cl::ClipPlayer>().Play("Chapter-Choose");
        cl::Node& mark = K::Picture(card, "Mark", Index("map/end", k), {120.0f, 120.0f}, {-100.0f, 4.0f, 0.0f});
        // A closed chapter's padlock hangs on its emblem, clear of the title and the levels.
        map.imgLockBig[k] = &K::Picture(mark, "Lock", "map/gate_lock", {54.0f, 54.0f}, {30.0f, -30.0f, 0.0f});
        K::Label(card, "Title", "Chapter " + std::to_string(k + 1), 40.0f, {62.0f, 26.0f, 0.0f}, Palette::Text,
                 cl::TextAlign::Center, {200.0f, 56.0f});
        // Chapter index 0 reads "1 - 10" and index 2 "21 - 30". The ten is written out here and
        // must agree with MapPages::LevelsPerPage.
        K::Label(card, "Levels", std::to_string(10 * k + 1) + " - " + std::to_string(10 * k + 10), 30.0f,
                 {62.0f, -30.0f, 0.0f}, Palette::SecondaryText, cl::TextAlign::Center, {200.0f, 44.0f});
        map.btnBig[k] = &card;
    }
    // The handle under the chapters.
    K::Picture(chapters, "Track", "map/drag_track", {560.0f, 16.0f}, {0.0f, -92.0f, 0.0f});
    cl::Node& handle = K::Picture(chapters, "btnDrag", "map/drag_knob", {70.0f, 30.0f}, {0.0f, -92.0f, 0.0f});
    SelectDrag& drag = handle.AddBehaviour<SelectDrag>();
    drag.map = &map;
    // The grip is larger than the knob's picture, by 15 units on each side and 13 above and below,
    // to make it easier to catch.
    cl::PointerTarget& grip = handle.AddPointerTarget({100.0f, 56.0f});
    grip.onPointerDown = [&drag](const cl::PointerEvent&) { drag.OnClickDown(); };
    grip.onPointerUp = [&drag](const cl::PointerEvent&) { drag.OnClickUp(); };
    grip.onPointerEnter = [&drag](const cl::PointerEvent&) { drag.OnClickEnter(); };
    grip.onPointerExit = [&drag](const cl::PointerEvent&) { drag.OnClickExit(); };
    // Starting and ending a drag need no work of their own: the press and the release are reported
    // above, and the moves through onDrag.
    grip.onBeginDrag = [](const cl::PointerEvent&) {};
    grip.onDrag = [&drag](const cl::PointerEvent& ev) { drag.OnDrag(ev); };
    grip.onEndDrag = [](const cl::PointerEvent&) {};
    map.btnDrag = &drag;
    // A bare node at the middle of the canvas's left edge. It hangs under the root, so it stays
    // put while the strip slides.
    map.testLeft = &K::Group(root, "testLeft", {-cl::CanvasWidth / 2.0f, 0.0f, 0.0f});
}

void BuildGuides(cl::Node& root, SelectLevel& map)
{
    // The hand points down at what the guide shows, from above its right.
    cl::Node& guide = K::Group(root, "objGuid", {}, false);
    guide.sortOrder = Layers::MapGuide;
    cl::Node& hand = K::Picture(guide, "Hand", "ui/hint_hand", {120.0f, 120.0f}, {-60.0f, 80.0f, 0.0f});
    // The pivot is a point in the 140-unit picture, 31 from the left and 17 from the top. Pivots
    // count y from the bottom, hence 1 - 17 / 140, about 0.88. The hand is placed and turned about
    // that point.
    hand.GetSprite()->pivot = {31.0f / 140.0f, 1.0f - 17.0f / 140.0f};
    hand.SetRotationZ(90.0f);
    hand.AddBehaviour<cl::ClipPlayer>().Play("Guide-Hand");
    map.objGuid = &guide;
    cl::Node& text = K::Label(root, "textGuid", "", 26.0f, {}, Palette::Text, cl::TextAlign::Center, {640.0f, 80.0f});
    text.sortOrder = Layers::MapGuideText;
    cl::Node& back = K::Picture(text, "Back", "ui/tips_back", {680.0f, 96.0f});
    // The plate is a child of the words, so that it moves and hides with them, but a child would
    // be drawn over its parent. The lower layer puts it behind the text.
    back.sortOrder = Layers::MapGuide;
    text.SetActive(false);
    map.textGuid = &text;
    map.textGuidClips = &text.AddBehaviour<cl::ClipPlayer>();
}

// The three bursts are made at the root's centre and idle, so whoever plays one has to place it
// first if it belongs elsewhere.
void BuildMasks(cl::Node& root, SelectLevel& map)
{
    map.mask0 = &Burst(root, "mask0", "board/spark", 40, 340.0f, cl::Color::Hex(0xffe9a8), 3600u);
    map.mask1 = &Burst(root, "mask1", "board/eff3", 24, 220.0f, cl::Color::Hex(0xffc38a), 3610u);
    map.mask2 = &Burst(root, "mask2", "ui/star", 20, 260.0f, cl::Color::Hex(0xffd84d), 3620u);
    map.panelStar = &K::Group(root, "panelStar");
}

// The wisdom meter: the total climbing a bar past its ten milestones and the stars each pays.
void BuildMeter(cl::Node& root, SelectLevel& map)
{
    cl::Node& panel = K::Overlay(root, "panelZhihui", 0.55f);
    panel.sortOrder = Layers::MapPanels;
    // The overlay's first child carries its pointer target, so a tap beside the card acts like the
    // Close button. The top bar opens the meter with the same ClickZhihui, so that method has to
    // work as a toggle.
    panel.GetChild(0).GetPointerTarget()->onClick = [&map](const cl::PointerEvent&) { map.ClickZhihui(); };
    K::Picture(panel, "Card", "panels/card_settings", {560.0f, 740.0f});
    K::Label(panel, "Title", "Forest wisdom", 44.0f, {0.0f, 310.0f, 0.0f});
    K::Label(panel, "Hint", "Every level's best score adds up", 24.0f, {0.0f, 262.0f, 0.0f}, Palette::SecondaryText,
             cl::TextAlign::Center, {500.0f, 36.0f});
    constexpr float BarScale = 0.82f;
    // The group's origin is the top of the bar: y runs from 0 there down to -h at the foot.
    cl::Node& meter = K::Group(panel, "objRectZH", {-170.0f, 200.0f, 0.0f});
    meter.SetLocalScale(BarScale);
    const float h = SelectLevel::MeterHeight;
    // The track is 24 units longer than the bar, so it shows 12 beyond each end.
    K::Picture(meter, "Track", "panels/bar_back", {44.0f, h + 24.0f}, {0.0f, -h / 2.0f, 0.0f});
    cl::Node& fill = K::Picture(meter, "fillView", "panels/bar_fill", {26.0f, h});
    // With the pivot at the middle of its foot, the fill grows upwards when its height changes and
    // its foot stays in place.
    fill.GetSprite()->pivot = {0.5f, 0.0f};
    map.fillView = &fill;
    map.imageRectYellow = &K::Group(meter, "imageRectYellow", {0.0f, -h, 0.0f});
    map.objZhuiCurrent = &K::Group(meter, "objZhuiCurrent", {SelectLevel::MeterMarkerX, -SelectLevel::MeterMarkerDrop, 0.0f});
    // The marks are spaced evenly by index, not by their values, and n marks leave n - 1 gaps:
    // eleven marks on 600 units would stand 60 apart. The table needs at least two entries, or
    // this divides by zero.
    const float step = h / static_cast<float>(SelectLevel::zhSmallZhui.size() - 1);
    for (std::size_t i = 0; i < SelectLevel::zhSmallZhui.size(); ++i) {
        const float y = -h + step * static_cast<float>(i);
        K::Picture(meter, Index("tick", i), "panels/bar_tick", {30.0f, 6.0f}, {0.0f, y, 0.0f});
        map.textZhSmall[i] = &K::Label(meter, Index("textZhSmall", i), "0", 28.0f, {98.0f, y, 0.0f}, Palette::Text,
                                       cl::TextAlign::Left, {130.0f, 40.0f});
        // The first mark is the bar's foot and pays nothing, so it has a tick and a number but no
        // reward. From 1 on, the same index reads WinPanel::StarNumArr, so both tables have to
        // line up.
        if (i == 0) continue;
        std::string stars = "+";
        stars += std::to_string(WinPanel::StarNumArr[i]);
        cl::Node& reward = K::Label(meter, Index("reward", i), stars, 26.0f,
                                    {214.0f, y, 0.0f}, Palette::Gold, cl::TextAlign::Left, {70.0f, 36.0f});
        K::Picture(reward, "Star", "ui/star", {30.0f, 30.0f}, {-44.0f, 0.0f, 0.0f});
    }
    // The marker starts at the bar's foot, and its number is a child, so moving the marker carries
    // the total along.
    cl::Node& marker = K::Picture(meter, "markerView", "map/meter_marker", {200.0f, 70.0f}, {400.0f, -h, 0.0f});
    map.markerView = &marker;
    map.textCurrentZhihui = &K::Label(marker, "textCurrentZhihui", "0", 34.0f, {14.0f, 2.0f, 0.0f}, Palette::DarkText,
                                      cl::TextAlign::Center, {160.0f, 50.0f});
    map.objRectZH = &meter;
    K::Button(panel, "Close", "ui/button_mint", {240.0f, 84.0f}, {0.0f, -314.0f, 0.0f}, "Close",
              [&map] { map.ClickZhihui(); }, 36.0f);
    map.panelZhihui = &panel;
}

// Builds the panel that asks for a start, its behaviour first, so the buttons' lambdas have
// something to refer to. The map and the UI manager are set before a button can be pressed.
StartGamePanel& BuildStartPanel(cl::Node& root, SelectLevel& map, UIManager& ui)
{
    cl::Node& panelRoot = K::Overlay(root, "panelStartGame");
    panelRoot.sortOrder = Layers::MapPanels;
    StartGamePanel& panel = panelRoot.AddBehaviour<StartGamePanel>();
    panel.map = &map;
    panel.ui = &ui;
    // The card and all that lies on it share this node, so the panel's body can move or scale
    // without the dark backdrop.
    cl::Node& body = K::Group(panelRoot, "objRect");
    K::Picture(body, "Card", "panels/card_small", {560.0f, 500.0f});
    panel.textLevel = &K::Label(body, "textLevel", "Level 1", 58.0f, {0.0f, 170.0f, 0.0f}, Palette::Gold);
    cl::Node& cost = K::Picture(body, "btn0", "map/cost_plate", {230.0f, 76.0f}, {0.0f, 70.0f, 0.0f});
    K::Picture(cost, "Icon", "ui/energy", {52.0f, 52.0f}, {-60.0f, 2.0f, 0.0f});
    panel.textAtp = &K::Label(cost, "textAtp", "-10", 40.0f, {24.0f, 2.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                              {120.0f, 56.0f});
    panel.btn0 = &cost;

    cl::Node& potion = K::Button(body, "buttonApt", "map/potion_back", {116.0f, 116.0f}, {-140.0f, -90.0f, 0.0f}, "",
                                 [&panel] { panel.ClickItemApt(); });
    K::Picture(potion, "Potion", "items/item0", {84.0f, 84.0f});
    // The grey cover has the full size of the button and lies over the potion. The count's badge
    // is added after it and so stays readable on top.
    panel.imageAptHui = &K::Picture(potion, "imageAptHui", "map/potion_grey", {116.0f, 116.0f});
    cl::Node& count = K::Picture(potion, "CountBack", "map/count_badge", {46.0f, 46.0f}, {40.0f, -40.0f, 0.0f});
    panel.textItemApt = &K::Label(count, "textItemApt", "0", 26.0f, {0.0f, 1.0f, 0.0f}, Palette::DarkText,
                                  cl::TextAlign::Center, {46.0f, 40.0f});
    // This caption is not kept in the panel, so it stays as written: if the potion's worth
    // changes, the text has to be changed here too.
    K::Label(body, "PotionCaption", "+20", 24.0f, {-140.0f, -168.0f, 0.0f}, Palette::Mint);
    panel.buttonApt = &potion;
    panel.btn1 = &K::Button(body, "btn1", "ui/button_gold", {250.0f, 100.0f}, {90.0f, -90.0f, 0.0f}, "Start",
                            [&panel] { panel.ClickStartGame(); }, 44.0f);

    cl::Node& close = K::Button(body, "btnClose", "ui/button_round", {80.0f, 80.0f}, {230.0f, 200.0f, 0.0f}, "",
                                [&panel] { panel.Click2(); });
    close.SetSprite(cl::Sprite{"", {80.0f, 80.0f}});
    // The visible disc is a child, so btn2 can be scaled or moved while the tap area on btnClose
    // stays as it is.
    cl::Node& closeLook = K::Picture(close, "btn2", "ui/button_round", {80.0f, 80.0f});
    K::Picture(closeLook, "Cross", "ui/close", {40.0f, 40.0f});
    panel.btnClose = &close;
    panel.btn2 = &closeLook;
    panel.objRect = &body;
    // Outside the body and after it, so what is put here is drawn over the card and does not
    // follow the body's movement.
    panel.parentApt = &K::Group(panelRoot, "parentApt");
    // A factory in place of a ready-made node: each call makes a new one under the given parent.
    panel.aptTemplate = [&map](cl::Node& parent) -> AptFlyLevel& { return AptFlyLevel::Create(parent, map); };
    return panel;
}

} // namespace

// The UI manager and the two panels are kept by address, so they must exist before this call and
// outlive the map. The result is a behaviour of the new root, not an object the caller has to
// free.
SelectLevel& LevelMapScreen::Build(cl::Node& canvas, UIManager& ui, SettingPanel& settings, WinLastPanel& winLast)
{
    cl::Node& root = canvas.AddChild("SelectLevel");
    root.sortOrder = Layers::Map;
    SelectLevel& map = root.AddBehaviour<SelectLevel>();
    map.ui = &ui;
    map.panelSet = &settings;
    map.winLast = &winLast;
    // The link runs both ways: the map can reach the closing panel, and the panel the map.
    winLast.map = &map;

    // The map follows the pointer over it and slides the chapter strip when dragged.
    cl::PointerTarget& pointer = root.AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    // This target covers the whole canvas but belongs to the root, below all its children, so a
    // button takes its own tap and the map gets what is left.
    pointer.onPointerDown = [&map](const cl::PointerEvent&) { map.OnClickDown(); };
    pointer.onPointerUp = [&map](const cl::PointerEvent&) { map.OnClickUp(); };
    pointer.onPointerEnter = [&map](const cl::PointerEvent&) { map.OnClickEnter(); };
    pointer.onPointerExit = [&map](const cl::PointerEvent&) { map.OnClickExit(); };
    pointer.onBeginDrag = [&map](const cl::PointerEvent& ev) { map.OnBeginDrag(ev); };
    pointer.onDrag = [&map](const cl::PointerEvent& ev) { map.OnDrag(ev); };
    pointer.onEndDrag = [&map](const cl::PointerEvent& ev) { map.OnEndDrag(ev); };

    BuildBackground(root, map);
    BuildAmbient(root, map);
    // Added after the motes and the ambient pieces, so these pass between the back picture and the
    // front one.
    map.imgBackUp = &K::Picture(root, "imgBackUp", "board/front0", {cl::CanvasWidth, cl::CanvasHeight});
    BuildHardFrame(root, map);
    BuildSteps(root, map);
    BuildMarkers(root, map);
    BuildStarNeed(root, map);
    map.panelBtn = &K::Group(root, "panelBtn");
    // The map calls this when it needs a level button, after Build has returned, so the lambda
    // refers to the map and to none of Build's local variables.
    map.btnSelect = [&map](cl::Node& parent) -> ButtonLevel& {
        ButtonLevel& button = ButtonLevel::Create(parent, map);
        // The score sits close under the button on a dark pill of its own (shown with its shadow),
        // readable over any page.
        // The level's number keeps to the button's inner disc (three digits come out smaller).
        if (cl::Text* number = button.textLevel->GetText()) number->box = {70.0f, 66.0f};
        button.textUp->SetLocalPosition({0.0f, ScoreY, 0.0f});
        // The shadow sits 2 units right of the score and 3 below it: y is -79 - 3 = -82.
        button.textBack->SetLocalPosition({2.0f, ScoreY - 3.0f, 0.0f});
        // The pill hangs under the shadow, so its offset of (-2, 3) undoes the shadow's (2, -3)
        // and centres it behind the score itself.
        K::Plate(*button.textBack, "ScoreBack", {80.0f, 34.0f}, 17.0f, cl::Color::Hex(0x0b0f24, 0.78f),
                 cl::Color::Hex(0xffd98a, 0.35f), {-2.0f, 3.0f, 0.0f});
        return button;
    };
    map.starTemplate = [&map](cl::Node& parent) -> StarLevel& { return StarLevel::Create(parent, map); };
    BuildBottomRow(root, map);
    // The strip is built before the top bar, so it slides out from behind the bar.
    BuildStrip(root, map);
    BuildTopBar(root, map);
    BuildMasks(root, map);
    BuildGuides(root, map);
    BuildMeter(root, map);
    // The start panel shares the MapPanels layer with the wisdom meter and is built after it, so
    // it would cover the meter if both were open.
    map.panelStartGame = &BuildStartPanel(root, map, ui);
    // As the last child on the map's own layer it blacks out the page, the bars and the buttons,
    // while the guides and panels on higher layers stay visible. It has no pointer target, so it
    // does not stop taps itself.
    cl::Node& black = root.AddChild("imgBlack");
    cl::Shape cover;
    cover.size = {cl::CanvasWidth, cl::CanvasHeight};
    black.SetShape(cover);
    black.color = cl::Color::Hex(0x000000);
    black.SetActive(false);
    map.imgBlack = &black;

    // Registers the screen with the UI manager. Slot 0 of its label tables belongs to the map, and
    // building a second map would replace all four entries.
    ui.selectLevel = &root;
    ui.map = &map;
    ui.textATP[0] = map.textATP;
    ui.textATPTime[0] = map.textATPTime;
    return map;
}
