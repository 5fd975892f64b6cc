/*
 * Builds the node trees of a unit and of the launch shot, and stores the addresses of the unit's
 * parts in its UnitCicle. CreateUnitNode turns the createID into a kind and a teleport colour, and
 * small predicates then decide which nodes get made. A reference whose node is skipped stays null,
 * so code that uses these fields must allow for that. Parts that show only at times start inactive
 * through Hidden. The helpers return references, so a node can be made, wrapped, adjusted and
 * stored in one expression.
 */
#include "board/UnitTemplate.h"

#include <cstdio>
#include <string>
#include <tuple>

#include "board/ShootSign.h"
#include "board/SparkLooks.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"

namespace {

constexpr float kUnitSize = 150.0f;   // an elf in its 180-unit cell
// The launch shot below has a trigger radius of 20, so contact starts once the two centres are 60
// + 20 = 80 apart, well inside the unit's picture.
constexpr float kTriggerRadius = 60.0f;
// Just under the 180-unit cell: neighbouring tap areas keep a gap of 4 units, so one tap cannot
// turn two units.
constexpr float kTapSize = 176.0f;

// Burst colour by kind, following the family colours of the elves.
constexpr unsigned kKindColour[19] = {
    0x9aa3b8,                    // stone
    0x5cc8ff, 0x5cc8ff,          // one target, adjacent
    0xa98bff, 0xa98bff,          // one target, two away
    0x69e07a, 0x69e07a,          // lines
    0xffa24d, 0xffa24d, 0xffa24d, 0xffa24d,   // corners
    0xff7ac8, 0xff7ac8, 0xff7ac8, 0xff7ac8,   // three-way
    0xffd84d,                    // four-way
    0xe9d7ff,                    // random launcher
    0x5ee3c1,                    // secondary target
    0xfff2b0};                   // core
// Indexed by teleport colour 1 to 4, with slot 0 for no colour. The names become part of texture
// paths such as units/teleport_blue, so changing one also changes which picture is asked for.
constexpr const char* kColourName[5] = {"", "blue", "red", "green", "purple"};
constexpr unsigned kTeleportColour[5] = {0, 0x4aa8ff, 0xff5a5a, 0x55e07a, 0xc07bff};

cl::Node& SpriteNode(cl::Node& parent, const char* name, const std::string& texture, float w, float h) {
    cl::Node& node = parent.AddChild(name);
    node.SetSprite(cl::Sprite{texture, {w, h}});
    return node;
}

cl::Node& Hidden(cl::Node& node) {
    node.SetActive(false);
    return node;
}

// A one-shot burst: a ring of sparks flying out and fading.
cl::Node& BurstNode(cl::Node& parent, const std::string& name, unsigned colour, float speed, int count) {
    cl::Node& node = parent.AddChild(name);
    const SparkBurst shape{count, 0.6f, 0.6f, 30.0f, speed, "board/burst"};
    // Start and end share one hue and differ only in alpha, 1 to 0, so the sparks fade instead of
    // vanishing at full strength.
    AddSparkBurst(node, shape, cl::Color::Hex(colour, 1.0f), cl::Color::Hex(colour, 0.0f)).startRotation = 360.0f;
    return node;
}

// A soft, looping glitter (aid hints, teleport particles, effect sparkles).
cl::Particles& GlitterOn(cl::Node& node, unsigned colour, float rate) {
    // The particles are returned so that a caller can still change them, for example to switch
    // playOnAwake off for an effect that is started later.
    Glitter shape;
    shape.rate = rate;
    return AddGlitter(node, colour, shape);
}

std::string KindPicture(int kind) {
    // The stone has a picture name of its own; other kinds are numbered with two digits, so kind 5
    // gives units/kind05.
    if (kind == kKindStone) return "units/stone";
    char buf[32];
    std::snprintf(buf, sizeof buf, "units/kind%02d", kind);
    return buf;
}

} // namespace

cl::Node& CreateUnitNode(cl::Node& parent, int createID) {
    // What this unit can ever show: its kind never changes, nor its teleport colour.
    const bool any = createID == kAnyUnit;
    int kind = -1, colour = 0;
    // From 1000 up, the thousands are the colour and there is no kind: 2000 gives colour 2 and
    // kind -1. From 100 to 499 the hundreds are the link colour: 305 gives colour 3 and the kind
    // of small ID 5. From 500 to 999, and below 100, only a kind is taken and the colour stays 0.
    if (!any) {
        if (createID >= 1000) colour = createID / 1000;
        else {
            kind = KindOfSmallId(createID % 100).kind;
            if (createID >= 100 && createID < 500) colour = createID / 100;
        }
    }
    // A teleport keeps kind -1, so needKind refuses it for every k; needAid has to let it in
    // separately. With kAnyUnit all three predicates say yes.
    auto needKind = [&](int k) { return any || k == kind; };
    auto needColour = [&](int c) { return any || c == colour; };
    // A teleport shows the aid of its linked unit's kind, whichever that is.
    auto needAid = [&](int k) { return needKind(k) || (!any && createID >= 1000); };

    cl::Node& root = parent.AddChild("Unit");
    root.tag = "unit";
    root.AddTrigger(kTriggerRadius);
    UnitCicle& u = root.AddBehaviour<UnitCicle>();

    u.imgShadow = &SpriteNode(root, "Shadow", "units/shadow", kUnitSize, kUnitSize);
    u.imAn = &SpriteNode(root, "An", "units/under", kUnitSize, kUnitSize);

    // Teleport looks: glows, portals, link marks and their particles.
    cl::Node& chuan = Hidden(root.AddChild("Chuan"));
    u.gameObjectChuan = &chuan;
    // Slot c of each table holds the address of the UnitCicle field for colour c, so one loop can
    // fill fields that have separate names. Slot 0 is null and must not be dereferenced, which is
    // why the loops start at 1.
    cl::Node** glows[5] = {nullptr, &u.effectBlue, &u.effectRed, &u.effectGreen, &u.effectPurple};
    cl::Node** portals[5] = {nullptr, &u.gameObjectChuan11, &u.gameObjectChuan22, &u.gameObjectChuan33,
                             &u.gameObjectChuan44};
    cl::Node** marks[5] = {nullptr, &u.gameObjectChuan1, &u.gameObjectChuan2, &u.gameObjectChuan3,
                           &u.gameObjectChuan4};
    cl::Node** jin[5] = {nullptr, &u.parJin1, &u.parJin2, &u.parJin3, &u.parJin4};
    cl::Node** jinPortal[5] = {nullptr, &u.parJin11, &u.parJin22, &u.parJin33, &u.parJin44};
    for (int c = 1; c <= 4; ++c) {
        if (!needColour(c)) continue;
        const std::string name = kColourName[c];
        *glows[c] = &Hidden(SpriteNode(chuan, ("Glow" + name).c_str(), "units/teleport_" + name, 180.0f, 180.0f));
    }
    // A second loop rather than part of the first: it places every portal after every glow among
    // the children of Chuan.
    for (int c = 1; c <= 4; ++c) {
        if (!needColour(c)) continue;
        const std::string name = kColourName[c];
        cl::Node& portal = Hidden(SpriteNode(chuan, ("Portal" + name).c_str(), "units/portal_" + name, kUnitSize, kUnitSize));
        *portals[c] = &portal;
        // Beside the portal, not in it: the teleport's sparks play once the portal has closed.
        cl::Node& pj = chuan.AddChild(("PortalJin" + name).c_str());
        // Otherwise the sparks would begin as soon as Chuan is shown, before the portal has
        // closed. They need an explicit start.
        GlitterOn(pj, kTeleportColour[c], 14.0f).playOnAwake = false;
        *jinPortal[c] = &pj;
    }

    // The kind picture. One clip player on Body serves every kind's clips (a unit has one kind),
    // so idle and burst clips move the picture and the badges together.
    cl::Node& sign = root.AddChild("Sign");
    u.gameObjectSign = &sign;
    cl::Node& body = sign.AddChild("Body");
    cl::ClipPlayer& bodyClips = body.AddBehaviour<cl::ClipPlayer>();
    cl::ClipPlayer** players[19] = {&u.aniBall0, &u.aniBall1, &u.aniBall2, &u.aniBall3, &u.aniBall4,
                                    &u.aniBall5, &u.aniBall6, &u.aniBall7, &u.aniBall8, &u.aniBall9,
                                    &u.aniBall10, &u.aniBall11, &u.aniBall12, &u.aniBall13, &u.aniBall14,
                                    &u.aniBall15, &u.aniBall16, &u.aniBall17, &u.aniBall18};
    // All nineteen fields share this one player. Starting or stopping a clip through one of them
    // affects the others, and none is null, even for kinds this unit can't show.
    for (cl::ClipPlayer** player : players) *player = &bodyClips;
    for (int k = 0; k < 19; ++k) {
        // Picture names are filled in for all 19 kinds, while the animated bodies exist only for
        // the kinds needed. A valid name therefore doesn't mean that GameObejctAni[k] is set.
        u.spriteSign[k] = KindPicture(k);
        if (needKind(k)) u.GameObejctAni[k] = &Hidden(body.AddChild("Ani" + std::to_string(k)));
    }
    // The core's own halo, part of its animated body.
    if (needKind(18))
        GlitterOn(SpriteNode(*u.GameObejctAni[18], "Halo", "units/lit_glow", 230.0f, 230.0f), kKindColour[18], 10.0f);
    // For a teleport or kAnyUnit the kind is -1, which names no picture, so kind 1 is used as the
    // starting one.
    u.imageSign = &SpriteNode(body, "Pic", KindPicture(kind >= 0 ? kind : 1), kUnitSize, kUnitSize);
    if (needKind(17)) {
        // The nine badges lie on the same spot and all start hidden, so whoever shows one has to
        // hide the one before it.
        for (int b = 0; b < 9; ++b) {
            cl::Node& badge = Hidden(SpriteNode(body, ("Badge" + std::to_string(b)).c_str(),
                                                "units/badge" + std::to_string(b), 56.0f, 56.0f));
            badge.SetLocalPosition(cl::Vec3{50.0f, 50.0f, 0.0f});
            u.numSize[b] = &badge;
        }
    }

    u.imageHui = &Hidden(SpriteNode(root, "Hui", "units/grey_cover", kUnitSize, kUnitSize));
    for (int k = 0; k < 16; ++k) {
        char name[32];
        // Index k holds kind k + 1: imgHui[0] is units/grey_kind01 and imgHui[15] is
        // units/grey_kind16. The stone and kinds 17 and 18 have no entry.
        std::snprintf(name, sizeof name, "units/grey_kind%02d", k + 1);   // the kind's unlit picture
        u.imgHui[k] = name;
    }

    // Link marks of linked units, above the picture.
    for (int c = 1; c <= 4; ++c) {
        if (!needColour(c)) continue;
        const std::string name = kColourName[c];
        cl::Node& mark = Hidden(SpriteNode(chuan, ("Mark" + name).c_str(), "units/link_" + name, 48.0f, 48.0f));
        mark.SetLocalPosition(cl::Vec3{-50.0f, -50.0f, 0.0f});
        // Here the particles are a child of the mark and so appear and disappear with it, unlike
        // the portal's sparks, which are its siblings.
        cl::Node& pj = mark.AddChild("Jin");
        GlitterOn(pj, kTeleportColour[c], 6.0f);
        *marks[c] = &mark;
        *jin[c] = &pj;
    }

    // Activation looks.
    cl::Node& movJH = Hidden(root.AddChild("MovJH"));
    BurstNode(movJH, "Sparks", 0xfff2b0, 160.0f, 12);
    u.objMovJH = &movJH;
    if (needKind(18)) {
        cl::Node& zd = Hidden(SpriteNode(root, "ZD", "units/lit_glow", 240.0f, 240.0f));
        zd.color = cl::Color::Hex(0xfff2b0, 1.0f);
        zd.AddBehaviour<cl::ClipPlayer>();
        // Showing the glow doesn't start its sparkle; that takes a separate start, as it does for
        // the ZDCiJi node below.
        GlitterOn(zd.AddChild("Sparkle"), 0xffe9a0, 12.0f).playOnAwake = false;
        u.objZD = &zd;
    }
    if (needKind(17)) {
        cl::Node& zdCiJi = Hidden(SpriteNode(root, "ZDCiJi", "units/lit_glow", 210.0f, 210.0f));
        zdCiJi.color = cl::Color::Hex(0x5ee3c1, 1.0f);
        zdCiJi.AddBehaviour<cl::ClipPlayer>();
        GlitterOn(zdCiJi.AddChild("Sparkle"), 0x9ff5dd, 8.0f).playOnAwake = false;
        u.objZDCiJi = &zdCiJi;
    }
    u.objMovLightAni = &Hidden(SpriteNode(root, "LightAni", "units/lit_glow", 200.0f, 200.0f));

    // Lock overlay.
    cl::Node& lock = Hidden(SpriteNode(root, "Lock", "units/lock", kUnitSize, kUnitSize));
    u.gameObjectLock = &lock;
    // For the lock the player itself is stored. The other overlays keep just the node, so their
    // player has to be fetched from it.
    u.aniLock = &lock.AddBehaviour<cl::ClipPlayer>();

    // Error cue, lightning marks, item target ring.
    cl::Node& wrong = Hidden(root.AddChild("Wrong"));
    cl::Shape ring;
    ring.kind = cl::ShapeKind::Circle;
    ring.size = {164.0f, 164.0f};
    ring.outlineColor = cl::Color::Hex(0xff6b6b, 1.0f);
    ring.outlineWidth = 8.0f;
    wrong.SetShape(ring);
    wrong.color = cl::Color::Hex(0xff6b6b, 0.25f);
    wrong.AddBehaviour<cl::ClipPlayer>();
    u.aniWrong = &wrong;
    u.imageLei = &Hidden(SpriteNode(root, "Lei", "hazards/struck", 70.0f, 70.0f));
    u.imageLei->SetLocalPosition(cl::Vec3{0.0f, 64.0f, 0.0f});
    // Shifted by one like imgHui: objLei[4] belongs to kind 5. The stone, kinds 17 and 18 and
    // teleports get no such node, so their entries stay null.
    for (int k = 0; k < 16; ++k) {
        if (!needKind(k + 1)) continue;
        cl::Node& lei = Hidden(SpriteNode(root, ("Lei" + std::to_string(k + 1)).c_str(), "units/lit_glow", 190.0f, 190.0f));
        lei.color = cl::Color::Hex(0xbfe3ff, 0.8f);
        lei.AddBehaviour<cl::ClipPlayer>();
        u.objLei[k] = &lei;
    }
    cl::Node& buff = Hidden(SpriteNode(root, "Ring", "units/target_ring", 180.0f, 180.0f));
    buff.AddBehaviour<cl::ClipPlayer>();
    u.imageBuffCicle = &buff;

    // Burst particles per kind (pairs for the two orientations of kinds 5, 6 and 15).
    cl::Node& bursts = root.AddChild("Bursts");
    cl::Node** par[19] = {&u.parBall0, &u.parBall1, &u.parBall2, &u.parBall3, &u.parBall4, &u.parBall5,
                          &u.parBall6, &u.parBall7, &u.parBall8, &u.parBall9, &u.parBall10, &u.parBall11,
                          &u.parBall12, &u.parBall13, &u.parBall14, &u.parBall15, &u.parBall16,
                          &u.parBall17, &u.parBall18};
    for (int k = 0; k < 19; ++k) {
        if (!needKind(k)) continue;
        // Kind 18 bursts hardest with 40 sparks at speed 420, then kind 17 with 24 at 300. The
        // rest use 16 at 240; the X twins below repeat those two values and must change with them,
        // or one orientation would burst differently from the other.
        const float speed = k == 18 ? 420.0f : k == 17 ? 300.0f : 240.0f;
        const int count = k == 18 ? 40 : k == 17 ? 24 : 16;
        *par[k] = &BurstNode(bursts, "Par" + std::to_string(k), kKindColour[k], speed, count);
    }
    if (needKind(5)) u.parBall5X = &BurstNode(bursts, "Par5X", kKindColour[5], 240.0f, 16);
    if (needKind(6)) u.parBall6X = &BurstNode(bursts, "Par6X", kKindColour[6], 240.0f, 16);
    if (needKind(15)) u.parBall15X = &BurstNode(bursts, "Par15X", kKindColour[15], 240.0f, 16);

    // Aid hints of teaching levels: a soft glitter in the kind's colour.
    cl::Node& aids = root.AddChild("Aids");
    cl::Node** aid[16] = {nullptr, &u.parfBall1, &u.parfBall2, &u.parfBall3, &u.parfBall4, &u.parfBall5,
                          &u.parfBall6, &u.parfBall7, &u.parfBall8, &u.parfBall9, &u.parfBall10,
                          &u.parfBall11, &u.parfBall12, &u.parfBall13, &u.parfBall14, &u.parfBall15};
    // Aids exist for kinds 1 to 15, and aid[0] is an unused null slot. A teleport passes needAid
    // each time, so it gets all fifteen plus the three twins below.
    for (int k = 1; k <= 15; ++k) {
        if (!needAid(k)) continue;
        cl::Node& n = Hidden(aids.AddChild("Aid" + std::to_string(k)));
        GlitterOn(n, kKindColour[k], 8.0f);
        // On a teleport the aid is a ghost of the linked unit's picture: its marks show where
        // that unit's shots leave the teleport.
        if (!any && createID >= 1000)
            SpriteNode(n, "Ghost", KindPicture(k), kUnitSize * 0.9f, kUnitSize * 0.9f).color = cl::Color{1, 1, 1, 0.6f};
        *aid[k] = &n;
    }
    // Each tuple carries the address of a field, so although the loop works on a copy of the
    // tuple, the assignment through it still reaches u.
    for (auto [name, field, k] : {std::tuple{"Aid5X", &u.parfBall5X, 5}, std::tuple{"Aid6X", &u.parfBall6X, 6},
                                  std::tuple{"Aid15X", &u.parfBall15X, 15}}) {
        if (!needAid(k)) continue;
        cl::Node& n = Hidden(aids.AddChild(name));
        GlitterOn(n, kKindColour[k], 8.0f);
        *field = &n;
    }

    // The tap area.
    cl::PointerTarget& tap = root.AddPointerTarget(cl::Vec2{kTapSize, kTapSize});
    // The click handler keeps a copy of this bare pointer, which relies on the tap target and the
    // UnitCicle both belonging to root.
    UnitCicle* unit = &u;
    tap.onClick = [unit](const cl::PointerEvent&) { unit->ClickUnit(); };
    return root;
}

ShootSign& CreateShootSignNode(cl::Node& parent) {
    cl::Node& node = parent.AddChild("ShootSign");
    node.tag = "startshoot";
    node.SetSprite(cl::Sprite{"board/launch_shot", {60.0f, 120.0f}});
    node.AddTrigger(20.0f);
    node.AddBehaviour<cl::ClipPlayer>();
    cl::Node& trail = node.AddChild("Trail");
    trail.SetLocalPosition(cl::Vec3{0.0f, -40.0f, 0.0f});
    cl::Particles& p = GlitterOn(trail, 0xfff2b0, 40.0f);
    // Turns the all-round glitter into a stream: particles leave around one direction, within a
    // spread of 40, and follow the shot because Trail is its child.
    p.direction = 270.0f;
    p.spread = 40.0f;
    p.startSpeed = 90.0f;
    ShootSign& shot = node.AddBehaviour<ShootSign>();
    // Called last, when the sprite, trigger, clip player and trail are all in place. The caller
    // gets a shot that is already set up, whereas a unit still waits for its own InitData.
    shot.InitData();
    return shot;
}
