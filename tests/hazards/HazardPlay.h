#pragma once
// Hard-mode runs as a player meets them: the countdown icons, the item bar, the hazards' pieces.
#include <string>

#include "BoardPlay.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/GameBuffMiwu.h"
#include "hazards/GameBuffText.h"
#include "hazards/GameItems.h"
#include "platform/Node.h"
#include "store/LocalData.h"

class HazardPlay : public BoardPlay {
protected:
    GameBuffIcon& Icon(Hazard hazard) { return HardPieces().Icon(hazard); }
    GameItems& Button(Item item) { return *HardPieces().ItemButton(item); }
    GameBuffMiwu& Fog() { return *HardPieces().buffMimu; }
    LocalData& Data() { return LocalData::GetInstance(); }
    int& Held(Item item) { return Data().ItemCount(item); }
    int Sounds(const std::string& name) { return app.Audio().CountOneShots("sfx/" + name); }

    // Opens hard runs of a level until one draws `list` (the draw is made anew each run).
    bool OpenDrawing(int level, const HazardList& list, int tries = 40)
    {
        for (int i = 0; i < tries; ++i) {
            Open(level, true);
            if (G().BuffList() == list) return true;
        }
        ADD_FAILURE() << "level " << level << " never drew the hazards asked for";
        return false;
    }

    // Frames until the countdown of a hazard has at most `seconds` left.
    bool RunUntilCountdown(Hazard hazard, float seconds, float limit = 60.0f)
    {
        return app.RunUntil([&] { return Icon(hazard).state == IconState::Counting && Icon(hazard).time <= seconds; },
                            limit);
    }

    cl::Node* Rod() { return ToolIn(G().objParentBileizhen); }

    // Shows the stone of a hidden stone cell the way the stone hazard does, and lets it settle.
    void PlaceStone(int line, int row)
    {
        G().PlaceStone(line * 5 + row);
        app.RunFor(0.6f);
    }
};
