/*
 * Compares the open panels after each frame with those open before and raises test failures for
 * stacked or covered ones. Frame does the comparison; on a change it checks the top two panels,
 * then has the scene's draw list searched for nodes over the newest. Fault keeps repeated findings
 * from failing the test again.
 */
#include "ScreenWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "DrawOrder.h"
#include "TestApp.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/DrawList.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "results/WinLastPanel.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"

namespace {

// Children of the canvas meant to draw over every screen and panel (the diagnostics lie off the
// canvas).
constexpr std::string_view kOverlays[] = {"TipsPanel",     "PanelCloud", "Logo",     "ObjTips",    "ClickNotRect",
                                          "ViewStandInAd", "ViewLoadAd", "UISelect", "Diagnostics"};

// The child of the scene root the node lies under (the node itself for a root's child).
const cl::Node* ScreenOf(const cl::Node& node)
{
    // Climbs until the parent is the root: a node at Canvas/SelectLevel/Button yields SelectLevel.
    // The root itself comes back unchanged.
    const cl::Node* n = &node;
    while (n->Parent() && n->Parent()->Parent()) n = n->Parent();
    return n;
}

bool IsOverlay(const cl::Node& node)
{
    const cl::Node* top = ScreenOf(node);
    return std::find(std::begin(kOverlays), std::end(kOverlays), top->Name()) != std::end(kOverlays);
}

} // namespace

// Looked up afresh on each call, so no node pointer is kept across a scene load. Without the
// game's screens the list is empty, and Frame then treats every panel as closed.
std::vector<ScreenWatch::Panel> ScreenWatch::Panels() const
{
    std::vector<Panel> out;
    const UIManager* ui = app_.Screens();
    if (!ui) return out;
    const SelectLevel* map = ui->selectLevel->GetBehaviour<SelectLevel>();
    out = {{ui->startMenu, "start menu"},        {ui->exitPanel, "exit panel"},  {ui->pausePanel, "pause panel"},
           {ui->winPanel, "win panel"},          {ui->losePanel, "lose panel"},  {ui->shopPanel, "shop"},
           {ui->viewHome, "home"},               {ui->viewBook, "book"},          {ui->viewPin, "gallery"},
           {&map->panelStartGame->GetNode(), "start panel"}, {&map->panelSet->GetNode(), "settings"},
           {&map->winLast->GetNode(), "closing panel"},      {map->panelZhihui, "wisdom meter"}};
    return out;
}

void ScreenWatch::Frame()
{
    std::vector<std::string> now;
    const cl::Node* opened = nullptr;
    for (const Panel& p : Panels()) {
        if (!p.node->ActiveInHierarchy()) continue;
        now.push_back(p.name);
        // When several panels open in one frame, the last in table order wins; it is also the one
        // that ends up at the back of open_.
        if (std::find(open_.begin(), open_.end(), p.name) == open_.end()) opened = p.node;
    }
    // Keep the order of opening.
    std::vector<std::string> ordered;
    // Panels() has a fixed order, so survivors are copied from open_ first. With settings open and
    // the win panel new, the table gives win panel, settings; the result is settings, win panel.
    for (const std::string& name : open_)
        if (std::find(now.begin(), now.end(), name) != now.end()) ordered.push_back(name);
    for (const std::string& name : now)
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(name);
    if (ordered == open_) return;
    ++changes_;
    open_ = std::move(ordered);
    const std::string at = " (frame " + std::to_string(app_.FramesRun()) + ", " + step + ")";
    if (open_.size() > 1) Fault(open_.back() + " opened over " + open_[open_.size() - 2], at);
    // Null when the change was only a closing, so the drawing check is skipped.
    if (opened) {
        const std::vector<std::string> over = DrawnOver(app_.GetScene(), *opened);
        if (!over.empty()) Fault(over.front() + " draws over the " + open_.back(), at);
    }
}

// Duplicates are matched on the text without frame and step, which differ from one occurrence to
// the next.
void ScreenWatch::Fault(const std::string& what, const std::string& at)
{
    // A fault that comes back at every level is reported the first time.
    if (std::find(faults_.begin(), faults_.end(), what) != faults_.end()) return;
    faults_.push_back(what);
    ADD_FAILURE() << what << at;
}

std::vector<std::string> ScreenWatch::DrawnOver(const cl::Scene& scene, const cl::Node& panel)
{
    cl::DrawList list;
    scene.BuildDrawList(list);
    return draworder::DrawnOver(list, panel, [](const cl::Node& n) { return !IsOverlay(n); });
}
