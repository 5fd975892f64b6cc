#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace cl {
class ClipPlayer;
class KeyValueStore;
class Node;
class Random;
} // namespace cl

// Shared operations of many screens. Stateless; never instantiated.
class Tools {
public:
    Tools() = delete;

    // Array encoding of the progress store: element i lives under the key name + i (decimal).
    // The store is passed in: LocalData, the store's only client, hands over the one it is bound to.
    // Loading keeps an element's current value when its key is absent. Saving does not flush.
    static void LoadStoreArray(const cl::KeyValueStore& store, std::span<int> array, const std::string& name);
    static void SaveStoreArray(cl::KeyValueStore& store, std::span<const int> array, const std::string& name);

    // Picks `count` distinct elements, every subset equally likely, in their input order
    // (selection sampling from the back). With count above the length, all are taken and the
    // first count − length entries stay 0. A negative count gives an empty result.
    static std::vector<int> GetRandomSequence3(std::span<const int> array, int count, cl::Random& random);

    // Direction of a − b from the +x axis in degrees, 0 … 360 (counter-clockwise, y up).
    static float GetForRotation(const cl::Vec3& a, const cl::Vec3& b);

    // Colour from 0 … 255 components.
    static cl::Color GetColr(int r, int g, int b, int a);

    // The scene operations below take pointers as lookups hand them out; a null one is ignored.

    // Every particle emitter on the node or below it (inactive ones too) gets its start size,
    // speed and rotation and its node's local scale multiplied by `scale`; if there was at least
    // one, the node's own local scale then becomes (scale, scale, 1).
    static void ScaleParticleSystem(cl::Node* node, float scale);

    // Plays the named clip alone from its beginning, whatever the player was doing.
    static void PlayAnimation(cl::ClipPlayer* player, std::string_view name);
    // Rewinds the named clip and stops the player.
    static void StopAnimation(cl::ClipPlayer* player, std::string_view name);

    // Restarts the particle effect on the node from its beginning.
    static void PlayParticleSystem(cl::Node* node);
    static void StopParticleSystem(cl::Node* node);

    // Destroys every child; they go at the end of the frame, so each is visited once by index.
    static void RemoveAllChildren(cl::Node* node);
};
