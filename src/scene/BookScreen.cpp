/*
 * Builds the node tree of the collection book and wires it to two behaviours: ViewBook on the root
 * with the grid of entries, and ViewBookShow below it with the detail view. One table gives the
 * picture, idle clip, turn and burst colour of an entry to the cards, the detail icons and the
 * stages alike. A stage puts its moving objects into a list where the position counts, so the
 * order of calls matters. Lists and entries are numbered differently, and BuildShow joins the two
 * numberings at its end. Cards, note tokens and arrows are handed over as functions.
 */
#include "scene/BookScreen.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/RandomJian.h"
#include "board/SparkLooks.h"
#include "book/ButtonBookSign.h"
#include "book/ViewBook.h"
#include "book/ViewBookShow.h"
#include "kit/Palette.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "results/BookReward.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/UIManager.h"

namespace {

using K = NodeKit;

constexpr float ElfSize = 150.0f;
// An elf of 150 leaves 15 units free on each side of its cell. The cell picture is drawn at 172,
// so neighbouring cells show a gap of 8.
constexpr float Cell = 180.0f;
// Shared by the dark plate and the stage panels, so a stage's origin is the plate's centre. The
// plate is 760 high and reaches from -510 to 250, just under the description line, whose box ends
// at 251.
constexpr cl::Vec3 StageAt{0.0f, -130.0f, 0.0f};
constexpr float StageScale = 0.8f;
// Five cells are 900 units: 720 at StageScale, too wide for the 640 plate, but 630 here. The fan's
// leftmost sight reaches 318 + 95 = 413 units out, which is 330 at 0.8 and 289 here, against the
// plate's half width of 320.
constexpr float WideStageScale = 0.7f;   // the stages five cells across, and the random arrow's fan
constexpr float ArrowAreaScale = 1.7f;
// The grid (1050 × 1520 units as the book lays it out) inside the page's inner rim, a margin to
// spare on both sides, in the middle of the page.
constexpr float GridScale = 0.59f;
// Also the base of the pointing hand's place, so a change here or to GridScale moves cards and
// hand together.
constexpr cl::Vec3 GridAt{-3.0f, -45.0f, 0.0f};
// On an entry's card: its elf above its name.
constexpr cl::Vec3 SignElfAt{0.0f, 14.0f, 0.0f};
constexpr float SignElf = 122.0f;

// What an entry shows: its picture, the idle clip of its live elf, how the picture is turned.
struct Look {
    const char* picture;
    const char* idleClip;
    float turn;
    unsigned colour;   // of its bursts
};
// Indexed by entry, in the order of ViewBook::Entries(). The four kings must stay last, from 16
// on, because MakeSign and BuildStage pick them out by number. A missing row would still compile
// and leave null names at the end.
constexpr Look kLook[ViewBook::EntryCount] = {
    {"board/launch_button", "KaiShi-XianZhi-1", 0.0f, 0xffd84d},
    {"units/kind01", "Ball-1-XianZhi", 0.0f, 0x5cc8ff},
    {"units/kind18", "HeXinZD-XianZhi", 0.0f, 0xfff2b0},
    {"units/stone", "Ball-ShiTou-XianZhi", 0.0f, 0x9aa3b8},
    {"units/kind03", "Ball-2-XianZhi", 0.0f, 0xa98bff},
    {"units/kind05", "Ball-3-XianZhi", -90.0f, 0x69e07a},
    {"units/kind17", "ZD-XianZhi", 0.0f, 0x5ee3c1},
    {"units/kind06", "Ball-4-XianZhi", -90.0f, 0x69e07a},
    {"units/kind01", "Ball-1-XianZhi", 0.0f, 0x5cc8ff},
    {"units/teleport_blue", "Ball-1-XianZhi", 0.0f, 0x4aa8ff},
    {"units/kind07", "Ball-5-XianZhi", 0.0f, 0xffa24d},
    {"units/kind09", "Ball-6-XianZhi", 0.0f, 0xffa24d},
    {"units/kind11", "Ball-7-XianZhi", 0.0f, 0xff7ac8},
    {"units/kind13", "Ball-8-XianZhi", 0.0f, 0xff7ac8},
    {"units/kind15", "Ball-9-XianZhi", 0.0f, 0xffd84d},
    {"units/kind16", "Ball-SuiJi-XianZhi", 0.0f, 0xe9d7ff},
    {"book/king0", "Book-KingIdle", 0.0f, 0xffd84d},
    {"book/king1", "Book-KingIdle", 0.0f, 0xffd84d},
    {"book/king2", "Book-KingIdle", 0.0f, 0xffd84d},
    {"book/king3", "Book-KingIdle", 0.0f, 0xffd84d},
};

// A live elf: the clip player on its own node (the unit's looks move with it), its picture turned
// on a child so clips that rotate it keep its direction.
cl::Node& Elf(cl::Node& parent, const std::string& name, int entry, cl::Vec3 at, float size = ElfSize,
              float turn = 0.0f) {
    // The entry is used as an index without a check, so it must lie in 0 to EntryCount - 1.
    const Look& look = kLook[entry];
    cl::Node& elf = K::Group(parent, name, at);
    // Entry 0 has three pictures instead of one "Pic", and only Up starts visible. Charge is 1.2
    // times as large and is added first, so it lies under the other two.
    if (entry == 0) {
        // The launch button's looks: Up, Down and Charge.
        K::Picture(elf, "Charge", "board/launch_charge", {size * 1.2f, size * 1.2f}).SetActive(false);
        K::Picture(elf, "Up", "board/launch_button", {size, size});
        K::Picture(elf, "Down", "board/launch_button_down", {size, size}).SetActive(false);
    } else {
        if (entry == 2) {
            cl::Node& ani = elf.AddChild("Ani18");
            K::Picture(ani, "Halo", "units/lit_glow", {size * 1.5f, size * 1.5f});
        }
        cl::Node& pic = K::Picture(elf, "Pic", look.picture, {size, size});
        pic.SetRotationZ(look.turn + turn);
        // Lock and portal are siblings of the picture, not its children, so they stay upright
        // whatever its turn, and being added later they lie over it.
        if (entry == 8) K::Picture(elf, "Lock", "units/lock", {size, size});
        if (entry == 9) K::Picture(elf, "Portal", "units/portal_blue", {size * 0.8f, size * 0.8f});
    }
    // No clip is started here. The cards, the detail icons and the kings call Play on the result
    // and rely on the player being there; the other stage elves are left with a silent player.
    elf.AddBehaviour<cl::ClipPlayer>();
    return elf;
}

cl::Node& Burst(cl::Node& parent, const std::string& name, cl::Vec3 at, unsigned colour) {
    cl::Node& node = K::Group(parent, name, at);
    const SparkBurst shape{18, 0.4f, 0.6f, 28.0f, 260.0f, "board/burst"};
    // Both colours have the same hue and differ only in alpha, 1 and 0.
    AddSparkBurst(node, shape, cl::Color::Hex(colour, 1.0f), cl::Color::Hex(colour, 0.0f)).startRotation = 360.0f;
    return node;
}

cl::Particles& PortalSparkles(cl::Node& node) {
    Glitter shape;
    shape.rate = 16.0f;
    shape.size = 24.0f;
    shape.speed = 70.0f;
    cl::Particles& p = AddGlitter(node, 0x4aa8ff, shape);
    // The stage portals must not sparkle by themselves. BuildShow switches this back on for the
    // detail icon of entry 9, which has no demonstration to wait for.
    p.playOnAwake = false;
    return p;
}

// ---------------------------------------------------------------- the grid

ButtonBookSign& MakeSign(cl::Node& parent, int id) {
    cl::Node& root = K::Picture(parent, "Sign" + std::to_string(id), "book/card", {200.0f, 200.0f});
    ButtonBookSign& sign = root.AddBehaviour<ButtonBookSign>();
    // The handler keeps a reference to the sign. That holds because the sign sits on the same node
    // as the pointer target.
    root.AddPointerTarget({200.0f, 200.0f}).onClick = [&sign](const cl::PointerEvent&) { sign.ClickSign(); };
    sign.imgDark = &K::Picture(root, "Dark", "book/dark", {SignElf + 14.0f, SignElf + 14.0f}, SignElfAt);
    cl::Node& icon = K::Picture(root, "Icon", kLook[id].picture, {SignElf, SignElf}, SignElfAt);
    icon.color = cl::Color::Hex(0x2a3158, 0.95f);   // a silhouette until the live elf covers it
    sign.imgIcon = &icon;
    // Each card gets the pictures of all entries, while its live elf is set for its own id alone.
    for (int i = 0; i < ViewBook::EntryCount; ++i) sign.sprImg0[static_cast<std::size_t>(i)] = kLook[i].picture;
    // The kings, from id 16 on, are drawn at 132 instead of 122. The elf has the icon's place and
    // is added after it, so it covers the silhouette once it is switched on; its idle clip is
    // already chosen by then.
    cl::Node& mov = Elf(root, "Mov", id, SignElfAt, id >= 16 ? SignElf + 10.0f : SignElf);
    mov.SetActive(false);
    mov.GetBehaviour<cl::ClipPlayer>()->Play(kLook[id].idleClip);
    // Only the slot of the card's own id is filled, so a reader of objMov has to index it with
    // that id.
    sign.objMov[static_cast<std::size_t>(id)] = &mov;
    K::Label(root, "Name", ViewBook::Entries()[static_cast<std::size_t>(id)].name, 22.0f, {0.0f, -66.0f, 0.0f},
             Palette::SecondaryText, cl::TextAlign::Center, {168.0f, 30.0f});
    cl::Node& mark = K::Picture(root, "New", "book/new_mark", {86.0f, 44.0f}, {62.0f, 80.0f, 0.0f});
    K::Label(mark, "Word", "NEW", 24.0f, {0.0f, 1.0f, 0.0f}, Palette::DarkText, cl::TextAlign::Center, {80.0f, 36.0f});
    mark.SetActive(false);
    sign.textNew = &mark;
    return sign;
}

// ---------------------------------------------------------------- the stages

// The stage of a list: a cell under every elf, then its objects in order.
struct Stage {
    cl::Node& panel;
    // A reference to the show's own list for this stage: Add writes straight into ViewBookShow,
    // and nothing has to be copied back.
    std::vector<cl::Node*>& list;
    void Add(cl::Node& node) { list.push_back(&node); }
    void Tile(cl::Vec3 at) {
        cl::Node& tile = K::Picture(panel, "Cell", "board/cell", {Cell - 8.0f, Cell - 8.0f}, at);
        // The cell goes behind everything already in the panel, so Tile may be called after the
        // elves. It is not put in the list and shifts no object's number.
        tile.SetAsFirstSibling();
    }
    // An elf of an entry's look and its burst, as objects k and k + 1.
    void ElfAndBurst(int entry, cl::Vec3 at, float turn = 0.0f) {
        Tile(at);
        // The names follow the list's size, which grows between the two calls: on an empty list
        // they are "obj0" and "par1", on the next call "obj2" and "par3".
        Add(Elf(panel, "obj" + std::to_string(list.size()), entry, at, ElfSize, turn));
        Add(Burst(panel, "par" + std::to_string(list.size()), at, kLook[entry].colour));
    }
};

// Cell centres around the stage's origin, halves allowed: At(0, 0.5f) is y = 90 and At(0, -0.5f)
// is y = -90, so a pair stands evenly about the middle.
cl::Vec3 At(float col, float line) { return {col * Cell, line * Cell, 0.0f}; }

// One firing elf at `from` and the elves it hits at `targets`.
void FireStage(Stage& s, int entry, cl::Vec3 from, std::initializer_list<cl::Vec3> targets, float turn = 0.0f) {
    // The firing elf and its burst are objects 0 and 1 of an empty list. Target i, counted from 0,
    // then takes 2 + 2i and 3 + 2i, so the order of the targets decides their numbers.
    s.ElfAndBurst(entry, from, turn);
    for (cl::Vec3 t : targets) s.ElfAndBurst(1, t);
}

// The cases are list numbers, while the numbers passed to ElfAndBurst, FireStage and Elf are
// entries. List 4 shows entry 6, for example, and list 5 shows entry 4. Adding, dropping or
// reordering an object renumbers those after it.
void BuildStage(int list, Stage& s, cl::Node& arrowArea) {
    switch (list) {
    case 0:   // the launch button fires at the elf above
        s.Add(Elf(s.panel, "obj0", 0, {0.0f, -470.0f, 0.0f}, 170.0f));
        s.Add(Burst(s.panel, "par1", {0.0f, -470.0f, 0.0f}, 0xffd84d));
        s.ElfAndBurst(1, {0.0f, -89.0f, 0.0f});
        // Object 4, after the button, its burst, the elf and its burst. It gets no place here and
        // starts at the stage's origin.
        s.Add(K::Picture(s.panel, "obj4", "board/launch_shot", {50.0f, 100.0f}));
        break;
    case 1: s.ElfAndBurst(1, At(0, 0.5f)); s.ElfAndBurst(1, At(0, -0.5f)); break;
    case 2: s.ElfAndBurst(2, At(0, 0.5f)); s.ElfAndBurst(1, At(0, -0.5f)); break;
    case 3:   // the jump is stopped by the stone between
        s.Tile(At(0, 1));
        s.Tile(At(0, 0));
        s.Add(Elf(s.panel, "obj0", 3, At(0, 0)));
        s.Tile(At(0, -1));
        s.Add(Elf(s.panel, "obj1", 4, At(0, -1)));
        s.Add(Burst(s.panel, "par2", At(0, -1), kLook[4].colour));
        // A second burst at y = -72, close to the lower edge of the stone, which is 150 high and
        // ends at -75. The jumping elf's own burst is object 2.
        s.Add(Burst(s.panel, "par3", At(0, -0.4f), 0xc9d1ff));
        break;
    case 5: s.Tile(At(0, 0)); FireStage(s, 4, At(0, -1), {At(0, 1)}); break;
    case 6: FireStage(s, 5, At(0, 0), {At(-1, 0), At(1, 0)}); break;
    case 4: s.ElfAndBurst(1, At(0, -0.5f)); s.ElfAndBurst(6, At(0, 0.5f)); break;
    // The cells at -1 and 1 stay empty, so that the shot is seen passing over them to the elves at
    // -2 and 2.
    case 7: s.Tile(At(-1, 0)); s.Tile(At(1, 0)); FireStage(s, 7, At(0, 0), {At(-2, 0), At(2, 0)}); break;
    case 8: {   // the door: a locked elf opens when hit
        s.ElfAndBurst(1, At(0, -1));
        s.ElfAndBurst(1, At(0, 0));
        s.ElfAndBurst(1, At(0, 1));
        // Two locks lie on the middle elf, after the three elves and their bursts as objects 0 to
        // 5. Object 6 has a clip player, and object 7, a plain picture, covers it.
        cl::Node& open = K::Picture(s.panel, "obj6", "units/lock", {ElfSize, ElfSize}, At(0, 0));
        open.AddBehaviour<cl::ClipPlayer>();
        s.Add(open);
        s.Add(K::Picture(s.panel, "obj7", "units/lock", {ElfSize, ElfSize}, At(0, 0)));
        break;
    }
    case 9: {   // the portal: in at the left, out at the right
        s.ElfAndBurst(1, At(-1, -1));
        s.Tile(At(-1, 0));
        // The objects are added one by one here because the portals have no burst of their own
        // directly after them. The number in each name is the position in the list: 2 and 8 are
        // the portals, 7 and 9 the openings over them.
        cl::Node& portalIn = K::Picture(s.panel, "obj2", "units/teleport_blue", {ElfSize, ElfSize}, At(-1, 0));
        portalIn.AddBehaviour<cl::ClipPlayer>();
        s.Add(portalIn);
        s.Add(Burst(s.panel, "obj3", At(1, 0), 0x4aa8ff));
        s.Tile(At(1, 1));
        s.Add(Elf(s.panel, "obj4", 1, At(1, 1)));
        s.Add(Burst(s.panel, "par5", At(1, 1), kLook[1].colour));
        s.Add(K::Picture(s.panel, "obj6", "units/link_blue", {56.0f, 56.0f}, At(-1, 0) + cl::Vec3{-52.0f, -52.0f, 0.0f}));
        cl::Node& openIn = K::Picture(s.panel, "obj7", "units/portal_blue", {ElfSize, ElfSize}, At(-1, 0));
        PortalSparkles(openIn);
        s.Add(openIn);
        s.Tile(At(1, 0));
        s.Add(K::Picture(s.panel, "obj8", "units/teleport_blue", {ElfSize, ElfSize}, At(1, 0)));
        cl::Node& openOut = K::Picture(s.panel, "obj9", "units/portal_blue", {ElfSize, ElfSize}, At(1, 0));
        PortalSparkles(openOut);
        s.Add(openOut);
        break;
    }
    case 10: FireStage(s, 10, At(-0.5f, -0.5f), {At(-0.5f, 0.5f), At(0.5f, -0.5f)}); break;
    case 11: s.Tile(At(-1, 0)); s.Tile(At(0, -1)); FireStage(s, 11, At(-1, -1), {At(-1, 1), At(1, -1)}); break;
    case 12: FireStage(s, 12, At(0, -0.5f), {At(0, 0.5f), At(1, -0.5f), At(-1, -0.5f)}); break;
    case 13:
        s.Tile(At(0, 0)); s.Tile(At(1, -1)); s.Tile(At(-1, -1));
        FireStage(s, 13, At(0, -1), {At(0, 1), At(2, -1), At(-2, -1)});
        break;
    case 14: FireStage(s, 14, At(0, 0), {At(0, 1), At(1, 0), At(0, -1), At(-1, 0)}); break;
    case 15: {   // the random arrow: three marked elves, one is aimed at
        const cl::Vec3 launcher{0.0f, -250.0f, 0.0f};
        // The arrow flies 216 units of its area in its 0.36 s; the area makes that ArrowAreaScale
        // times longer on the stage.
        constexpr float reach = 216.0f * ArrowAreaScale;
        // Counted from straight up, positive to the left. With a reach of 367.2, 60 degrees gives
        // (-318, 183.6) from the launcher, so the first target stands at (-318, -66.4).
        const float angles[3] = {60.0f, 30.0f, -30.0f};
        cl::Vec3 targets[3];
        for (int r = 0; r < 3; ++r) {
            const float a = angles[r] * cl::DegToRad;
            targets[r] = launcher + cl::Vec3{-std::sin(a) * reach, std::cos(a) * reach, 0.0f};
        }
        FireStage(s, 15, launcher, {targets[0], targets[1], targets[2]});
        // FireStage has filled 0 to 7 with four elves and their bursts. The marks therefore take 8
        // to 10 and the sights 11 to 13, both in the order of the angles.
        for (int r = 0; r < 3; ++r) {
            cl::Node& mark = K::Picture(s.panel, "obj" + std::to_string(8 + r), "book/target_mark", {170.0f, 170.0f}, targets[r]);
            s.Add(mark);
        }
        for (int r = 0; r < 3; ++r)
            s.Add(K::Picture(s.panel, "obj" + std::to_string(11 + r), "board/aim_sight", {190.0f, 190.0f}, targets[r]));
        arrowArea.SetParent(s.panel);
        arrowArea.SetLocalScale(ArrowAreaScale);
        // Puts the area's point (-2, -736) on the launcher: the area lands at (3.4, 1001.2), and
        // adding (-2, -736) times 1.7 gives (0, -250). Scale and place are set after the move to
        // the panel, as they are relative to it.
        arrowArea.SetLocalPosition(launcher - cl::Vec3{-2.0f, -736.0f, 0.0f} * ArrowAreaScale);
        break;
    }
    default:   // the kings stand in their glow
        K::Picture(s.panel, "Glow", "panels/glow", {460.0f, 460.0f}, {0.0f, -40.0f, 0.0f});
        // List and entry number are the same for the kings. Nothing is added to the list, so it
        // stays empty, and the idle clip is started here.
        Elf(s.panel, "King", list, {0.0f, -40.0f, 0.0f}, 320.0f).GetBehaviour<cl::ClipPlayer>()->Play(kLook[list].idleClip);
        break;
    }
}

ViewBookShow& BuildShow(cl::Node& root, ViewBook& book) {
    cl::Node& view = K::Group(root, "ViewBookShow", {}, false);
    ViewBookShow& show = view.AddBehaviour<ViewBookShow>();
    show.book = &book;
    show.imgDark = &K::Plate(view, "imgDark", {640.0f, 760.0f}, 40.0f, cl::Color::Hex(0x0b1030, 0.7f),
                             cl::Color::Hex(0xffd98a, 0.5f), StageAt);
    for (int i = 0; i < ViewBook::EntryCount; ++i) {
        cl::Node& icon = Elf(view, "objIcon" + std::to_string(i), i, {0.0f, 428.0f, 0.0f}, 150.0f);
        icon.GetBehaviour<cl::ClipPlayer>()->Play(kLook[i].idleClip);
        if (i == 9) PortalSparkles(icon.AddChild("Sparkle")).playOnAwake = true;
        icon.SetActive(false);
        show.objIcon[static_cast<std::size_t>(i)] = &icon;
    }
    show.textName = &K::Label(view, "textName", "", 48.0f, {0.0f, 318.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center,
                              {620.0f, 70.0f});
    show.textDes = &K::Label(view, "textDes", "", 28.0f, {0.0f, 272.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                             {620.0f, 42.0f});
    // Made before the stages because BuildStage moves it into the panel of list 15. The show's
    // pointer stays good, as the node only changes its parent.
    cl::Node& arrowArea = K::Group(view, "arrowArea");
    show.arrowArea = &arrowArea;
    for (int list = 0; list < ViewBook::EntryCount; ++list) {
        cl::Node& panel = K::Group(view, "panel" + std::to_string(list), StageAt, false);
        panel.SetLocalScale(list == 7 || list == 13 || list == 15 ? WideStageScale : StageScale);
        Stage stage{panel, show.obj[static_cast<std::size_t>(list)]};
        BuildStage(list, stage, arrowArea);
    }
    // The panels are the entries' stages: entry k plays on list kListOfEntry[k].
    std::array<cl::Node*, ViewBook::EntryCount> byList{};
    for (int list = 0; list < ViewBook::EntryCount; ++list)
        byList[static_cast<std::size_t>(list)] = view.Find("panel" + std::to_string(list));
    // show.panel is indexed by entry but show.obj by list, so code that plays an entry has to
    // translate its number for the objects and not for the panel. Entries from DemoCount on use
    // their own number.
    for (int entry = 0; entry < ViewBook::EntryCount; ++entry) {
        const int list = entry < ViewBookShow::DemoCount ? ViewBookShow::kListOfEntry[static_cast<std::size_t>(entry)] : entry;
        show.panel[static_cast<std::size_t>(entry)] = byList[static_cast<std::size_t>(list)];
    }
    show.tokenTarget = &K::Picture(view, "tokenTarget", "board/note_icon", {72.0f, 72.0f}, {250.0f, 428.0f, 0.0f});
    show.tokenArea = &K::Group(view, "tokenArea");
    show.noteToken = [](cl::Node& parent, cl::Vec3 at, cl::Node* target, int type, int num, int index) {
        BookReward& token = BookReward::Create(parent);
        token.GetNode().SetWorldPosition(at);
        token.GetNode().SetLocalScale(1.0f);
        token.InitData(at, target, type, num, index);
    };
    // The return type has to be written out: a deduced one would drop the reference and return a
    // copy of the arrow.
    show.arrowTemplate = [](cl::Node& parent) -> RandomJian& {
        RandomJian& arrow = RandomJian::Create(parent);
        // Its area enlarges it on the stage.
        if (cl::Sprite* s = arrow.GetNode().GetSprite()) s->size = {36.0f, 54.0f};
        return arrow;
    };
    show.btnBack = &K::Button(view, "btnBack", "ui/button_round", {64.0f, 64.0f}, {-290.0f, 585.0f, 0.0f}, "",
                              [&show] { show.ClickBack(); });
    // Enlarges the 64-unit button to 96, and the icon added to it below from 40 to 60.
    show.btnBack->SetLocalScale(1.5f);
    K::Picture(*show.btnBack, "Icon", "ui/back", {40.0f, 40.0f});
    return show;
}

} // namespace

ViewBook& BookScreen::Build(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = K::Group(canvas, "ViewBook", {}, false);
    root.sortOrder = Layers::Book;
    K::Picture(root, "Back", "book/back", {cl::CanvasWidth, cl::CanvasHeight})
        .AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    ViewBook& book = root.AddBehaviour<ViewBook>();
    book.screens = &ui;
    ui.viewBook = &root;

    cl::Node& grid = K::Group(root, "objGrid");
    book.objGrid = &grid;
    K::Label(grid, "Title", "Elf Book", 56.0f, {0.0f, 585.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center, {420.0f, 80.0f});
    // The grid is laid out wider than the canvas; its parent brings it in.
    cl::Node& signs = K::Group(grid, "gridParent", GridAt);
    signs.SetLocalScale(GridScale);
    book.gridParent = &signs;
    // Build makes no card itself; it only hands over the way to make one for a parent and an id.
    book.signTemplate = [](cl::Node& parent, int id) -> ButtonBookSign& { return MakeSign(parent, id); };
    book.btnBack = &K::Button(grid, "btnBack", "ui/button_round", {64.0f, 64.0f}, {-290.0f, 585.0f, 0.0f}, "",
                              [&book] { book.ClickBack(); });
    book.btnBack->SetLocalScale(1.5f);
    K::Picture(*book.btnBack, "Icon", "ui/back", {40.0f, 40.0f});
    // Points at the first entry until an entry is pressed.
    cl::Node& zhiYin = K::Picture(grid, "objZhiYin", "ui/hint_hand", {90.0f, 90.0f},
                                  GridAt + cl::Vec3{ViewBook::FirstX * GridScale + 50.0f, ViewBook::FirstY * GridScale - 22.0f, 0.0f});
    // The hand is a child of the grid, not of the scaled card parent, so the first card's place
    // was multiplied by GridScale above while the hand keeps its full size.
    zhiYin.sortOrder = Layers::BookGuide;
    zhiYin.AddBehaviour<cl::ClipPlayer>().Play("Book-ZhiYin");
    book.objZhiYin = &zhiYin;

    book.show = &BuildShow(root, book);
    return book;
}
