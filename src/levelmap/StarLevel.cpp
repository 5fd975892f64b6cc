/*
 * Runs one star from hidden wait to landing. Create builds and wires the nodes, but the countdown
 * starts only when InitData sets a target and a positive timeDelay. Update then sparkles, reveals
 * the picture and starts a move tween, whose completion calls Arrive. The map hears of each stage
 * through StarWaits, StarFlies and StarArrived, after which the node is destroyed.
 */
#include "levelmap/StarLevel.h"

#include "kit/Palette.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "kit/Tools.h"

void StarLevel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("StarLevel");
    check.Need(map, "map");
    check.Need(img, "img");
    check.Need(par, "par");
}

StarLevel& StarLevel::Create(cl::Node& parent, SelectLevel& map)
{
    cl::Node& root = parent.AddChild("StarLevel");
    StarLevel& star = root.AddBehaviour<StarLevel>();
    star.map = &map;
    cl::Node& sparkle = root.AddChild("par");
    cl::Particles& p = sparkle.AddBehaviour<cl::Particles>();
    p.texture = "board/spark";
    p.startSize = 260.0f;   // the star waits at a tenth of its size
    p.startSpeed = 700.0f;
    p.startRotation = 180.0f;
    p.startLifetime = 0.6f;
    p.rateOverTime = 40.0f;
    p.burstCount = 10;
    p.endSizeFactor = 0.2f;
    p.startColor = cl::Color::Hex(0xffe9a8, 1.0f);
    p.endColor = Palette::Alpha(Palette::Gold, 0.0f);
    p.playOnAwake = false;
    p.maxParticles = 48;
    star.par = &sparkle;
    cl::Node& picture = root.AddChild("img");
    picture.SetSprite(cl::Sprite{"ui/star", {72.0f, 72.0f}});
    star.img = &picture;
    return star;
}

void StarLevel::InitData(cl::Vec3 _mubiao)
{
    img->SetActive(false);
    Tools::StopParticleSystem(par);
    par->SetActive(false);
    isFly = false;
    mubiao = _mubiao;
    GetNode().SetLocalScale(0.1f);
    timeDelay = Delay;
    map->StarWaits();
}

void StarLevel::Update(float dt)
{
    // The star waits for the cloud to leave before its delay runs.
    if (map->CloudShown() || timeDelay <= 0.0f) return;
    timeDelay -= dt;
    // With a Delay of 1.0 and SparkleFor of 0.4, the sparkle begins about 0.6 s into the
    // countdown; the ActiveSelf test starts it once.
    if (timeDelay > 0.0f && timeDelay < SparkleFor && !par->ActiveSelf()) {
        par->SetActive(true);
        Tools::PlayParticleSystem(par);
    }
    if (timeDelay > 0.0f) return;
    if (!img->ActiveSelf()) {
        img->SetActive(true);
        Tools::StopParticleSystem(par);
        par->SetActive(false);
    }
    isFly = true;
    GetNode().SetLocalScale(1.0f);
    flying_ = true;
    // timeDelay is now zero or less, so later frames return at the top of Update and the flight is
    // launched once.
    Tweens().Move(GetNode(), mubiao, FlyTime).SetEase(cl::Ease::InQuad).OnComplete([this] { Arrive(); });
    map->StarFlies();
    isFly = false;
}

void StarLevel::Arrive()
{
    // Clearing flying_ first lets a flight report StarArrived only once.
    if (!flying_) return;
    flying_ = false;
    map->StarArrived();
    GetNode().Destroy();
}
