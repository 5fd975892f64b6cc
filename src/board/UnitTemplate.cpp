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
constexpr unsigned kKindColour[kKindCount] = {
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

// What one unit can ever show: its kind never changes, nor its teleport colour.
struct UnitLooks {
    bool any = true;       // every look (the book's demonstrations, tests)
    int kind = -1;
    int colour = 0;        // teleport colour of a teleport or of a linked unit
    bool teleport = false;

    bool Kind(int k) const { return any || k == kind; }
    bool Colour(int c) const { return any || c == colour; }
    // A teleport shows the aid of its linked unit's kind, whichever that is.
    bool Aid(int k) const { return Kind(k) || (!any && teleport); }
};

UnitLooks LooksOf(int createID) {
    UnitLooks looks;
    if (createID == kAnyUnit) return looks;
    looks.any = false;
    if (createID >= 1000) {
        looks.colour = createID / 1000;
        looks.teleport = true;
    } else {
        looks.kind = KindOfSmallId(createID % 100).kind;
        if (createID >= 100 && createID < 500) looks.colour = createID / 100;
    }
    return looks;
}

// Teleport glows and portals, with the sparks beside each portal.
void BuildTeleportLooks(cl::Node& chuan, UnitCicle& u, const UnitLooks& looks) {
    for (int c = 1; c <= 4; ++c) {
        if (!looks.Colour(c)) continue;
        const std::string name = kColourName[c];
        u.GlowOf(c) = &Hidden(SpriteNode(chuan, ("Glow" + name).c_str(), "units/teleport_" + name, 180.0f, 180.0f));
    }
    for (int c = 1; c <= 4; ++c) {
        if (!looks.Colour(c)) continue;
        const std::string name = kColourName[c];
        u.PortalOf(c) = &Hidden(SpriteNode(chuan, ("Portal" + name).c_str(), "units/portal_" + name, kUnitSize, kUnitSize));
        // Beside the portal, not in it: the teleport's sparks play once the portal has closed.
        cl::Node& sparks = chuan.AddChild(("PortalJin" + name).c_str());
        GlitterOn(sparks, kTeleportColour[c], 14.0f).playOnAwake = false;
        u.PortalSparksOf(c) = &sparks;
    }
}

// The kind picture. One clip player on Body serves every kind's clips (a unit has one kind), so
// idle and burst clips move the picture and the badges together.
void BuildKindPicture(cl::Node& root, UnitCicle& u, const UnitLooks& looks) {
    cl::Node& sign = root.AddChild("Sign");
    u.gameObjectSign = &sign;
    cl::Node& body = sign.AddChild("Body");
    cl::ClipPlayer& bodyClips = body.AddBehaviour<cl::ClipPlayer>();
    for (int k = 0; k < kKindCount; ++k) u.AniBallOf(k) = &bodyClips;
    for (int k = 0; k < kKindCount; ++k) {
        u.spriteSign[static_cast<std::size_t>(k)] = KindPicture(k);
        if (looks.Kind(k)) u.GameObejctAni[static_cast<std::size_t>(k)] = &Hidden(body.AddChild("Ani" + std::to_string(k)));
    }
    // The core's own halo, part of its animated body.
    if (looks.Kind(kKindCore))
        GlitterOn(SpriteNode(*u.GameObejctAni[kKindCore], "Halo", "units/lit_glow", 230.0f, 230.0f), kKindColour[kKindCore],
                  10.0f);
    u.imageSign = &SpriteNode(body, "Pic", KindPicture(looks.kind >= 0 ? looks.kind : 1), kUnitSize, kUnitSize);
    if (!looks.Kind(kKindSecondary)) return;
    for (int b = 0; b < 9; ++b) {
        cl::Node& badge = Hidden(SpriteNode(body, ("Badge" + std::to_string(b)).c_str(),
                                            "units/badge" + std::to_string(b), 56.0f, 56.0f));
        badge.SetLocalPosition(cl::Vec3{50.0f, 50.0f, 0.0f});
        u.numSize[static_cast<std::size_t>(b)] = &badge;
    }
}

// The grey cover of an unlit unit, with the unlit picture of each kind that greys.
void BuildGreyCover(cl::Node& root, UnitCicle& u) {
    u.imageHui = &Hidden(SpriteNode(root, "Hui", "units/grey_cover", kUnitSize, kUnitSize));
    for (int k = 1; k <= kKindLauncher; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "units/grey_kind%02d", k);
        u.imgHui[static_cast<std::size_t>(k - 1)] = name;
    }
}

// Link marks of linked units, above the picture.
void BuildLinkMarks(cl::Node& chuan, UnitCicle& u, const UnitLooks& looks) {
    for (int c = 1; c <= 4; ++c) {
        if (!looks.Colour(c)) continue;
        const std::string name = kColourName[c];
        cl::Node& mark = Hidden(SpriteNode(chuan, ("Mark" + name).c_str(), "units/link_" + name, 48.0f, 48.0f));
        mark.SetLocalPosition(cl::Vec3{-50.0f, -50.0f, 0.0f});
        cl::Node& sparks = mark.AddChild("Jin");
        GlitterOn(sparks, kTeleportColour[c], 6.0f);
        u.MarkOf(c) = &mark;
        u.MarkSparksOf(c) = &sparks;
    }
}

// A target's glow while lit: its colour and the colour of its sparkle.
cl::Node& TargetGlow(cl::Node& root, const char* name, float size, unsigned colour, unsigned sparkle, float rate) {
    cl::Node& glow = Hidden(SpriteNode(root, name, "units/lit_glow", size, size));
    glow.color = cl::Color::Hex(colour, 1.0f);
    glow.AddBehaviour<cl::ClipPlayer>();
    GlitterOn(glow.AddChild("Sparkle"), sparkle, rate).playOnAwake = false;
    return glow;
}

void BuildActivationLooks(cl::Node& root, UnitCicle& u, const UnitLooks& looks) {
    cl::Node& movJH = Hidden(root.AddChild("MovJH"));
    BurstNode(movJH, "Sparks", 0xfff2b0, 160.0f, 12);
    u.objMovJH = &movJH;
    if (looks.Kind(kKindCore)) u.objZD = &TargetGlow(root, "ZD", 240.0f, 0xfff2b0, 0xffe9a0, 12.0f);
    if (looks.Kind(kKindSecondary)) u.objZDCiJi = &TargetGlow(root, "ZDCiJi", 210.0f, 0x5ee3c1, 0x9ff5dd, 8.0f);
    u.objMovLightAni = &Hidden(SpriteNode(root, "LightAni", "units/lit_glow", 200.0f, 200.0f));
}

void BuildLock(cl::Node& root, UnitCicle& u) {
    cl::Node& lock = Hidden(SpriteNode(root, "Lock", "units/lock", kUnitSize, kUnitSize));
    u.gameObjectLock = &lock;
    u.aniLock = &lock.AddBehaviour<cl::ClipPlayer>();
}

// The error cue, the struck marks of lightning and the item target ring.
void BuildHazardMarks(cl::Node& root, UnitCicle& u, const UnitLooks& looks) {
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
    for (int k = 1; k <= kKindLauncher; ++k) {
        if (!looks.Kind(k)) continue;
        cl::Node& lei = Hidden(SpriteNode(root, ("Lei" + std::to_string(k)).c_str(), "units/lit_glow", 190.0f, 190.0f));
        lei.color = cl::Color::Hex(0xbfe3ff, 0.8f);
        lei.AddBehaviour<cl::ClipPlayer>();
        u.objLei[static_cast<std::size_t>(k - 1)] = &lei;
    }
    cl::Node& buff = Hidden(SpriteNode(root, "Ring", "units/target_ring", 180.0f, 180.0f));
    buff.AddBehaviour<cl::ClipPlayer>();
    u.imageBuffCicle = &buff;
}

// Burst particles per kind (pairs for the two orientations of kinds 5, 6 and 15).
void BuildBursts(cl::Node& root, UnitCicle& u, const UnitLooks& looks) {
    cl::Node& bursts = root.AddChild("Bursts");
    for (int k = 0; k < kKindCount; ++k) {
        if (!looks.Kind(k)) continue;
        const float speed = k == kKindCore ? 420.0f : k == kKindSecondary ? 300.0f : 240.0f;
        const int count = k == kKindCore ? 40 : k == kKindSecondary ? 24 : 16;
        u.ParBallOf(k) = &BurstNode(bursts, "Par" + std::to_string(k), kKindColour[k], speed, count);
    }
    if (looks.Kind(kKindLine)) u.parBall5X = &BurstNode(bursts, "Par5X", kKindColour[kKindLine], 240.0f, 16);
    if (looks.Kind(kKindLongLine)) u.parBall6X = &BurstNode(bursts, "Par6X", kKindColour[kKindLongLine], 240.0f, 16);
    if (looks.Kind(kKindCross)) u.parBall15X = &BurstNode(bursts, "Par15X", kKindColour[kKindCross], 240.0f, 16);
}

// Aid hints of teaching levels: a soft glitter in the kind's colour.
void BuildAids(cl::Node& root, UnitCicle& u, const UnitLooks& looks) {
    cl::Node& aids = root.AddChild("Aids");
    for (int k = 1; k <= kKindCross; ++k) {
        if (!looks.Aid(k)) continue;
        cl::Node& n = Hidden(aids.AddChild("Aid" + std::to_string(k)));
        GlitterOn(n, kKindColour[k], 8.0f);
        // On a teleport the aid is a ghost of the linked unit's picture: its marks show where
        // that unit's shots leave the teleport.
        if (looks.teleport)
            SpriteNode(n, "Ghost", KindPicture(k), kUnitSize * 0.9f, kUnitSize * 0.9f).color = cl::Color{1, 1, 1, 0.6f};
        u.AidOf(k) = &n;
    }
    for (auto [name, field, k] : {std::tuple{"Aid5X", &u.parfBall5X, kKindLine}, std::tuple{"Aid6X", &u.parfBall6X, kKindLongLine},
                                  std::tuple{"Aid15X", &u.parfBall15X, kKindCross}}) {
        if (!looks.Aid(k)) continue;
        cl::Node& n = Hidden(aids.AddChild(name));
        GlitterOn(n, kKindColour[k], 8.0f);
        *field = &n;
    }
}

} // namespace

cl::Node& CreateUnitNode(cl::Node& parent, int createID) {
    const UnitLooks looks = LooksOf(createID);
    cl::Node& root = parent.AddChild("Unit");
    root.tag = "unit";
    root.AddTrigger(kTriggerRadius);
    UnitCicle& u = root.AddBehaviour<UnitCicle>();

    u.imgShadow = &SpriteNode(root, "Shadow", "units/shadow", kUnitSize, kUnitSize);
    u.imAn = &SpriteNode(root, "An", "units/under", kUnitSize, kUnitSize);
    cl::Node& chuan = Hidden(root.AddChild("Chuan"));
    u.gameObjectChuan = &chuan;
    BuildTeleportLooks(chuan, u, looks);
    BuildKindPicture(root, u, looks);
    BuildGreyCover(root, u);
    BuildLinkMarks(chuan, u, looks);
    BuildActivationLooks(root, u, looks);
    BuildLock(root, u);
    BuildHazardMarks(root, u, looks);
    BuildBursts(root, u, looks);
    BuildAids(root, u, looks);

    // The tap area.
    cl::PointerTarget& tap = root.AddPointerTarget(cl::Vec2{kTapSize, kTapSize});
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
