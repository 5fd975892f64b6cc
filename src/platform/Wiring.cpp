/*
 * Walks a scene's node tree, lets each behaviour report to one shared WiringCheck, and turns the
 * collected names into a log line or an abort, depending on NDEBUG.
 */
#include "platform/Wiring.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace cl {

namespace {

// Depth first: a node's own behaviours report before its children's, which gives the list its tree
// order.
void Collect(const Node& node, WiringCheck& check) {
    for (std::size_t i = 0; i < node.BehaviourCount(); ++i) node.GetBehaviourAt(i).CheckWiring(check);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(node.GetChild(i), check);
}

} // namespace

// The prefix is the owner stored last, so SetOwner must come first. Owner "Hud" and field "label"
// give "Hud.label"; an empty owner gives plain "label".
void WiringCheck::Need(bool isSet, std::string_view field) {
    if (isSet) return;
    std::string name = owner_;
    if (!name.empty()) name += '.';
    name += field;
    missing_.push_back(std::move(name));
}

std::vector<std::string> MissingReferences(const Scene& scene) {
    WiringCheck check;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.GetRoot(i), check);
    return check.Missing();
}

void RequireWiring(const Scene& scene) {
    const std::vector<std::string> missing = MissingReferences(scene);
    if (missing.empty()) return;
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
#ifdef NDEBUG
    Log("scene wiring: references not set: " + list);
#else
    std::fprintf(stderr, "chainlight: scene wiring: references not set: %s\n", list.c_str());
    std::abort();
#endif
}

} // namespace cl
