/*
 * Stateless helpers that build sprite and label nodes under a parent and restart looks that may
 * already be playing.
 */
#include "hazards/HazardLooks.h"

#include <vector>

#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"

cl::Node& HazardSprite(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                       cl::Vec3 position)
{
    cl::Node& n = parent.AddChild(name);
    n.SetSprite(cl::Sprite{texture, size});
    n.SetLocalPosition(position);
    return n;
}

cl::Node& HazardText(cl::Node& parent, const std::string& name, const std::string& text, float size,
                     cl::Vec3 position, cl::Vec2 box)
{
    cl::Node& n = parent.AddChild(name);
    cl::Text t(text, size);
    t.box = box;
    n.SetText(t);
    n.color = cl::Color::Hex(0xfff7e6);
    n.SetLocalPosition(position);
    return n;
}

void SetHazardText(cl::Node& node, const std::string& text)
{
    cl::Text* t = node.GetText();
    // A node with its own text never reaches its children. Otherwise the direct children are tried
    // in order and the first label wins; deeper nodes are not searched.
    for (std::size_t i = 0; !t && i < node.ChildCount(); ++i) t = node.GetChild(i).GetText();
    // An unchanged string is not set again, and a node with no label is left as it is.
    if (t && t->String() != text) t->SetText(text);
}

void RestartEffect(cl::Node& node)
{
    std::vector<cl::Particles*> emitters;
    node.GetBehavioursInChildren(emitters);
    for (cl::Particles* p : emitters) {
        // Stop comes first so that an emitter still running from an earlier use starts over.
        p->Stop(false);
        p->Play(false);
    }
}

void PlayClip(cl::Node& node, const char* clip)
{
    if (cl::ClipPlayer* player = node.GetBehaviour<cl::ClipPlayer>()) {
        player->Rewind(clip);
        player->Stop();
        player->Play(clip);
    }
}
