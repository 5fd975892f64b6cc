#pragma once

// The level map as the screens below it see it: the screen manager re-initialises it each time it
// shows the map step, and the closing panel of the last page gives the map its taps back.
class MapScreen {
public:
    // Refreshes the map from the progress record (type 0 when the screen manager shows it).
    virtual void InitData(int type) = 0;
    // A panel of the map's opened or closed: the page takes taps again and no unlock sequence
    // holds the strip.
    virtual void TakeTapsAgain() = 0;

protected:
    ~MapScreen() = default;
};
