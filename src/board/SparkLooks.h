#pragma once
#include <string>

#include "platform/Math.h"

namespace cl {
class Node;
class Particles;
}

// The particle looks the board's effects share: one-shot bursts of sparks and soft looping
// glitter. Each sets up a Particles emitter on `node` and returns it for the caller's extras.
struct SparkBurst {
    int count = 18;
    float duration = 0.5f;   // emission window, seconds
    float lifetime = 0.6f;
    float size = 26.0f;
    float speed = 260.0f;
    std::string texture = "board/spark";
};
// Not playing until asked (Play); fades from `start` to `end` over each particle's life.
cl::Particles& AddSparkBurst(cl::Node& node, const SparkBurst& shape, cl::Color start, cl::Color end);

struct Glitter {
    float rate = 10.0f;      // particles per second
    float size = 18.0f;
    float speed = 40.0f;
    float lifetime = 0.9f;
    float endSize = 0.3f;    // size at the end of life, relative
    float alpha = 0.9f;      // starting alpha
};
// Looping and playing from the start, in one colour fading out.
cl::Particles& AddGlitter(cl::Node& node, unsigned colour, const Glitter& shape);
