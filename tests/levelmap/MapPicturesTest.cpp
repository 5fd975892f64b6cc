// Every picture the map names is one of the game's pictures: a misspelt name draws nothing and
// tells nobody.
#include <filesystem>
#include <set>
#include <string>

#include "MapPlay.h"
#include "levelmap/AptFlyLevel.h"
#include "levelmap/StarLevel.h"
#include "platform/Node.h"
#include "platform/Particles.h"

namespace {

void Collect(const cl::Node& node, std::set<std::string>& names)
{
    if (const cl::Sprite* s = node.GetSprite(); s && !s->texture.empty()) names.insert(s->texture);
    for (std::size_t i = 0; i < node.BehaviourCount(); ++i)
        if (const auto* p = dynamic_cast<const cl::Particles*>(&node.GetBehaviourAt(i)); p && !p->texture.empty())
            names.insert(p->texture);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(node.GetChild(i), names);
}

} // namespace

TEST_F(MapPlay, EveryPictureTheMapNamesExists)
{
    Start();
    SelectLevel& map = Map();
    // The pieces made on demand: a flying star and a flying potion.
    map.starTemplate(*map.panelStar);
    Panel().aptTemplate(*Panel().parentApt);
    std::set<std::string> names;
    Collect(map.GetNode(), names);
    Collect(*UI().viewHome, names);
    // The pictures the map switches between.
    for (const auto* list : {&map.spriteImgBack, &map.spriteImgBackUp}) names.insert(list->begin(), list->end());
    names.insert(map.sprBtnBig.begin(), map.sprBtnBig.end());
    names.insert(map.stepSprite.begin(), map.stepSprite.end());
    for (const auto& looks : map.sprBig) names.insert(looks.begin(), looks.end());

    const std::string art = TestApp::SourceDir() + "/assets/art/";
    for (const std::string& name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(art + name + ".svg")) << "no picture " << name;
    EXPECT_GT(names.size(), 60u);
}
