#pragma once
#include "board/FreeShot.h"

// A free-flying run shot: starts the unit it finally reaches.
class ShootSigns : public FreeShot {
public:
    static ShootSigns& Create(cl::Node& parent);

protected:
    void Hit(UnitCicle& unit) override;
};
