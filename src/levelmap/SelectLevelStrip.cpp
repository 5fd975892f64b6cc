// Dragging the level map's chapter strip sideways: a drag anywhere on the map slides it, faster
// than the finger, and a release flings it on a little in the direction it went.
#include <algorithm>

#include "levelmap/SelectDrag.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "screens/SettingPanel.h"

namespace {

constexpr float DragGain = 1.8f;
constexpr float Fling = 4.0f;
constexpr float FlingTime = 0.4f;
constexpr float StripEnd = -35.5f;

} // namespace

float SelectLevel::DragMin() const { return StripEnd - testNum / 100.0f; }
float SelectLevel::DragMax() const { return testNum / 100.0f; }

void SelectLevel::BringCardIntoView(const cl::Node& card)
{
    cl::Vec3 at = bigBtnPanel->WorldPosition();
    at.x = std::clamp(at.x - card.WorldPosition().x, DragMin(), DragMax());
    Tweens().Kill(*bigBtnPanel);
    bigBtnPanel->SetWorldPosition(at);
    btnDrag->ChangePositon2(at.x * -100.0f / 366.0f * 0.5f);
}

void SelectLevel::Refrush(float _x, int _type)
{
    (void)_type;
    cl::Vec3 at = bigBtnPanel->LocalPosition();
    at.x = (_x + 260.0f) / 52.0f * -432.0f;
    bigBtnPanel->SetLocalPosition(at);
}

void SelectLevel::OnBeginDrag(const cl::PointerEvent& ev)
{
    dragAccepted_ = false;
    if (isPlayMov || !isCanClick || SequencePlays()) return;
    dragAccepted_ = true;
    Tweens().Kill(*bigBtnPanel);
    strrtPos = bigBtnPanel->WorldPosition().x;
    startDX = cl::Scene::ScreenPointToWorldPointInRectangle(*bigBtnPanel, ev.canvasPosition).x;
    if (startDX < -44.0f || startDX > 44.0f) startDX /= 100.0f;
}

void SelectLevel::OnDrag(const cl::PointerEvent& ev)
{
    // A drag that began while the strip was held keeps it still to the end.
    if (!dragAccepted_ || isExit) return;
    if (panelStartGame->GetNode().ActiveSelf() || panelSet->GetNode().ActiveSelf()) return;
    const float x = cl::Scene::ScreenPointToWorldPointInRectangle(*bigBtnPanel, ev.canvasPosition).x;
    isLeft = x <= startDX;
    endX = std::clamp(strrtPos + (x - startDX) * DragGain, DragMin(), DragMax());
    cl::Vec3 at = bigBtnPanel->WorldPosition();
    at.x = endX;
    bigBtnPanel->SetWorldPosition(at);
    btnDrag->ChangePositon2(endX * -100.0f / 366.0f * 0.5f);
}

void SelectLevel::OnEndDrag(const cl::PointerEvent& ev)
{
    (void)ev;
    // The release has already marked the pointer as gone from the map; the fling still belongs to
    // the drag it ends.
    const bool accepted = dragAccepted_;
    dragAccepted_ = false;
    if (!accepted) return;
    if (panelStartGame->GetNode().ActiveSelf() || panelSet->GetNode().ActiveSelf()) return;
    endX = std::clamp(endX + (isLeft ? -Fling : Fling), DragMin(), DragMax());
    cl::Vec3 at = bigBtnPanel->WorldPosition();
    at.x = endX;
    Tweens().Kill(*bigBtnPanel);
    Tweens().Move(*bigBtnPanel, at, FlingTime);
}
