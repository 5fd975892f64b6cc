#pragma once

namespace cl {

class KeyValueStore;
class AudioOut;
class Clock;
class Random;
class Host;
class Files;
class Resources;

// The one context object through which game code reaches the device. Owned by the application
// (or the test harness); every pointer is set before the scene is built and outlives it.
struct Services {
    KeyValueStore* store = nullptr;
    AudioOut* audio = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    Host* host = nullptr;
    Files* files = nullptr;
    Resources* resources = nullptr;
};

} // namespace cl
