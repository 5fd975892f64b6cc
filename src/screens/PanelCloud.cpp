/*
 * Plays the covering cloud as a chain of timed invokes: Play0 enters, Play1 holds, Play2 leaves
 * and Hide switches the object off. The isStart flag spans the whole chain and keeps a second run
 * from starting inside it.
 */
#include "screens/PanelCloud.h"

#include "board/Game.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "kit/ScreenFlow.h"
#include "kit/Tools.h"

void PanelCloud::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("PanelCloud");
    check.Need(ani, "ani");
    check.Need(screens, "screens");
    check.Need(board, "board");
}

void PanelCloud::OnEnable()
{
    Tools::PlayAnimation(ani, "JiaZaiZhong-JingRu");
    // Clears a flag left by a run that never reached Hide, which would make Play0 return at once.
    isStart = false;
}

void PanelCloud::Play0(float _t)
{
    if (isStart) return;
    isStart = true;
    GetNode().SetLocalPosition({0.0f, 0.0f, 0.0f});
    time = _t;
    Tools::PlayAnimation(ani, "JiaZaiZhong-JingRu");
    // With _t = 1.5 the hold starts at 1 s, the leaving at 2.5 s and Hide runs at 3 s.
    Invoke("Play1", EnterTime, [this] { Play1(); });
}

void PanelCloud::Play1()
{
    GetNode().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Tools::PlayAnimation(ani, "JiaZaiZhong-ChiXu");
    Invoke("Play2", time, [this] { Play2(); });
}

void PanelCloud::Play2()
{
    Tools::PlayAnimation(ani, "JiaZaiZhong-Chu");
    Invoke("Hide", LeaveTime, [this] { Hide(); });
    // The step is read only now, after the hold, so a swap to the board made under the cloud
    // counts.
    if (screens->CurrentStep() == UIStep::Game) board->ShowBuffText();
}

void PanelCloud::Hide()
{
    isStart = false;
    GetNode().SetActive(false);
}
