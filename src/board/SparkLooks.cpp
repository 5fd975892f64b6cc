/*
 * Fills in particle emitters from small shape structs: a burst emits its whole count once, while
 * glitter emits at a steady rate.
 */
#include "board/SparkLooks.h"

#include "platform/Node.h"
#include "platform/Particles.h"

cl::Particles& AddSparkBurst(cl::Node& node, const SparkBurst& shape, cl::Color start, cl::Color end) {
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = shape.texture;
    // The caller starts the burst, so the emitter can be built long before it is needed.
    p.playOnAwake = false;
    p.looping = false;
    // With no steady rate, the particles come from burstCount alone.
    p.rateOverTime = 0.0f;
    p.burstCount = shape.count;
    p.duration = shape.duration;
    p.startLifetime = shape.lifetime;
    p.startSize = shape.size;
    p.startSpeed = shape.speed;
    p.endSizeFactor = 0.2f;
    p.startColor = start;
    p.endColor = end;
    return p;
}

cl::Particles& AddGlitter(cl::Node& node, unsigned colour, const Glitter& shape) {
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = "board/spark";
    p.looping = true;
    p.rateOverTime = shape.rate;
    p.startLifetime = shape.lifetime;
    p.startSize = shape.size;
    p.startSpeed = shape.speed;
    p.endSizeFactor = shape.endSize;
    p.startColor = cl::Color::Hex(colour, shape.alpha);
    // Same colour at alpha 0, so a particle fades without changing hue.
    p.endColor = cl::Color::Hex(colour, 0.0f);
    return p;
}
