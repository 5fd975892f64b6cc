/*
 * Loads and saves integer arrays in the key-value store, samples array elements, measures
 * directions, converts colours, and restarts, scales or clears what hangs on a scene node. The
 * functions share no state, so they can be called in any order. The particle functions leave a
 * node without emitters as it is.
 */
#include "Tools.h"

#include <cmath>

#include "platform/ClipPlayer.h"
#include "platform/KeyValueStore.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Random.h"

void Tools::LoadStoreArray(const cl::KeyValueStore& store, std::span<int> array, const std::string& name) {
    // The element's present value is passed as the default, so defaults must be in the array
    // before it is loaded.
    for (std::size_t i = 0; i < array.size(); ++i) array[i] = store.GetInt(name + std::to_string(i), array[i]);
}

void Tools::SaveStoreArray(cl::KeyValueStore& store, std::span<const int> array, const std::string& name) {
    for (std::size_t i = 0; i < array.size(); ++i) store.SetInt(name + std::to_string(i), array[i]);
}

std::vector<int> Tools::GetRandomSequence3(std::span<const int> array, int count, cl::Random& random) {
    if (count <= 0) return {};
    std::vector<int> result(static_cast<std::size_t>(count), 0);
    int need = count;
    int remaining = static_cast<int>(array.size());
    for (int i = remaining - 1; i >= 0 && need > 0; --i) {
        // An element is taken with chance need / remaining: 2 of 3 starts at 2/3. Once need equals
        // remaining every draw succeeds, so the picks cannot run short.
        if (random.Range(0, remaining) < need) {
            --need;
            // Filling from the back matches the backward scan and so keeps the input order. With
            // count 5 and 3 elements, slots 4, 3 and 2 are filled.
            result[static_cast<std::size_t>(need)] = array[static_cast<std::size_t>(i)];
        }
        --remaining;
    }
    return result;
}

float Tools::GetForRotation(const cl::Vec3& a, const cl::Vec3& b) {
    const cl::Vec3 d = a - b;
    const float length = d.Length();
    // Equal points have no direction; leaving here avoids a division by zero.
    if (length == 0.0f) return 0.0f;
    // Unsigned angle to +x, then mirrored when the direction points below the x axis.
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, d.x / length));
    const float angle = std::acos(cosine) / cl::DegToRad;
    // For a − b = (0, −2) the cosine is 0 and the angle 90, so the result is 270.
    return d.y < 0.0f ? 360.0f - angle : angle;
}

cl::Color Tools::GetColr(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

void Tools::ScaleParticleSystem(cl::Node* node, float scale) {
    if (!node) return;
    std::vector<cl::Particles*> systems;
    node->GetBehavioursInChildren<cl::Particles>(systems, true);
    for (cl::Particles* p : systems) {
        p->startSize *= scale;
        p->startSpeed *= scale;
        p->startRotation *= scale;
        cl::Node& owner = p->GetNode();
        owner.SetLocalScale(owner.LocalScale() * scale);
    }
    // This replaces the scale instead of multiplying it, overriding what the loop did if the node
    // carries an emitter itself.
    if (!systems.empty()) node->SetLocalScale(cl::Vec3{scale, scale, 1.0f});
}

void Tools::PlayAnimation(cl::ClipPlayer* player, std::string_view name) {
    if (!player) return;
    player->Rewind(name);
    player->Stop();
    player->Play(name);
}

void Tools::StopAnimation(cl::ClipPlayer* player, std::string_view name) {
    if (!player) return;
    player->Rewind(name);
    player->Stop();
}

void Tools::PlayParticleSystem(cl::Node* node) {
    if (!node) return;
    if (cl::Particles* p = node->GetBehaviour<cl::Particles>()) {
        p->Stop();
        p->Play();
    }
}

void Tools::StopParticleSystem(cl::Node* node) {
    if (!node) return;
    if (cl::Particles* p = node->GetBehaviour<cl::Particles>()) p->Stop();
}

void Tools::RemoveAllChildren(cl::Node* node) {
    if (!node) return;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) node->GetChild(i).Destroy();
}
