// Combo labels and the perfect display: it fades in (with its own music and the board's sway) as
// soon as the planned activation reaches every counted unit, and fades out when it stops doing so.
#include "board/Game.h"

#include <algorithm>
#include <vector>

#include "board/GameController.h"
#include "board/PrefabComb.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"

namespace {

constexpr float kFadeInStep = 0.03f;    // per frame
constexpr float kFadeOutStep = 0.1f;    // per frame
constexpr float kAlphaEpsilon = 1e-4f;  // absorbs float drift of the per-frame steps

// The banner's room: its picture as its loop swells it. An elf covers about this much of its cell.
constexpr float kRibbonSwell = 1.05f;
constexpr float kElfSize = 150.0f;
// Covering the core costs half as much as covering another unit: the display is the core's own.
constexpr float kCoreWeight = 0.5f;
// An elf's place is the square round its circle: the banner over no more than this of one leaves
// the elf in sight, so it does not count as hidden (it still costs what it covers).
constexpr float kSliver = 0.05f * kElfSize * kElfSize;
// Where the banner may go from the core, best first: above (its place when there is room), on the
// core's row, below, half a row up or down; each also slid half a cell to either side.
constexpr float kRibbonRows[] = {170.0f, 0.0f, -170.0f, 90.0f, -90.0f};
constexpr float kRibbonSlides[] = {0.0f, -90.0f, 90.0f};

struct Box {
    float x0, y0, x1, y1;
};

Box Around(float x, float y, float w, float h) { return {x - w * 0.5f, y - h * 0.5f, x + w * 0.5f, y + h * 0.5f}; }

float Overlap(const Box& a, const Box& b)
{
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

} // namespace

void Game::SetLianji(int kind, cl::Vec3 localPosition) {
    (void)kind;
    lianjiNum += 1;
    if (lianjiNum < 3) return;
    PrefabComb& comb = PrefabComb::Create(*parentLianji);
    comb.GetNode().SetLocalScale(1.0f);
    comb.InitData(lianjiNum, localPosition);
}

// The labels time themselves; nothing to advance here.
void Game::updateLianji(float dt) { (void)dt; }

bool Game::WanMeiShown() const { return objWanMeiMov->ActiveSelf() && stateWM != FadeState::FadingOut; }

void Game::SetWanMeiMov(bool show) {
    // A display that is fading out counts as off, so that coverage restored during the fade
    // brings it back instead of letting it vanish over a perfect board.
    if (WanMeiShown() == show) return;
    objWanMeiMov->SetActive(true);
    StoneXianZhi();
    AudioManager* audio = AudioManager::GetInstance();
    const bool waiting = currentGameState == GameState::GameWait;
    if (show) {
        PlaceRibbon();
        Invoke("StoneHaiPa", 0.1f, [this] { StoneHaiPa(); });
        alphaWM = 0.0f;
        stateWM = FadeState::FadingIn;
        if (waiting) {
            if (audio) audio->PlayMusic(AudioManager::MusicGameWM);
            objMoveBDClips->Play("Dance-Ball");
        }
    } else {
        alphaWM = 1.0f;
        stateWM = FadeState::FadingOut;
        if (waiting) {
            if (audio) audio->PlayMusic(AudioManager::MusicGame0);
            objMoveBDClips->Stop();
            objMoveBD->SetLocalPosition(cl::Vec3{});
        }
    }
    for (cl::Node* layer : wm) layer->color = cl::Color{1.0f, 1.0f, 1.0f, alphaWM};
}

void Game::UpdateWMMov(float dt) {
    (void)dt;   // the fades step per frame
    if (stateWM == FadeState::FadingIn) {
        alphaWM += kFadeInStep;
        if (alphaWM >= 1.0f - kAlphaEpsilon) {
            alphaWM = 1.0f;
            stateWM = FadeState::Steady;
        }
    } else if (stateWM == FadeState::FadingOut) {
        alphaWM -= kFadeOutStep;
        if (alphaWM <= kAlphaEpsilon) {
            alphaWM = 0.0f;
            stateWM = FadeState::Steady;
            objWanMeiMov->SetActive(false);
        }
    } else {
        return;
    }
    for (cl::Node* layer : wm) layer->color = cl::Color{1.0f, 1.0f, 1.0f, alphaWM};
}

void Game::PlaceRibbon()
{
    cl::Node& banner = *wm[6];
    cl::Node& word = *wm[7];
    const UnitCicle* core = UnitAtChild(endIndex);
    const cl::Sprite* picture = banner.GetSprite();
    if (!core || !picture) return;
    // Board-panel units, from the cells (the units sway with the display, their cells do not).
    const float coreX = CellX(core->Row()), coreY = CellY(core->Line()), half = kCellSize * 0.5f;
    const float w = picture->size.x * kRibbonSwell, h = picture->size.y * kRibbonSwell;
    // The note bar hangs a little over the board's top row: the banner keeps under its picture.
    float top = CellY(0) + half;
    const cl::Node* bar = noteFillView ? noteFillView->Parent() : nullptr;
    if (const cl::Node* back = bar ? bar->Find("back") : nullptr; back && back->GetSprite()) {
        const cl::Vec2 foot = back->CanvasTransform().Apply({0.0f, -back->GetSprite()->size.y * 0.5f});
        top = std::min(top, objWanMeiMov->Parent()->CanvasTransform().Inverse().Apply(foot).y);
    }
    const Box board{CellX(0) - half + w * 0.5f, CellY(kBoardLines - 1) - half + h * 0.5f, CellX(kBoardColumns - 1) + half - w * 0.5f,
                    top - h * 0.5f};   // where the banner's centre keeps it on the board
    std::vector<Box> others;
    for (int i = 0; i < UnitCount(); ++i)
        if (const UnitCicle* u = UnitAtChild(i); u && u != core && u->GetNode().ActiveSelf())
            others.push_back(Around(CellX(u->Row()), CellY(u->Line()), kElfSize, kElfSize));
    const Box coreBox = Around(coreX, coreY, kElfSize, kElfSize);

    // The display stands on the core, in the same board-panel units.
    const cl::Vec3 at = objWanMeiMov->LocalPosition();
    cl::Vec3 best{};
    float bestMost = 0.0f, bestCost = -1.0f;
    for (const float up : kRibbonRows)
        for (const float slide : kRibbonSlides) {
            const float x = std::clamp(coreX + slide, board.x0, board.x1), y = std::clamp(coreY + up, board.y0, board.y1);
            const Box ribbon = Around(x, y, w, h);
            // Least of the most-covered unit first (no unit hidden), then least covered in all.
            float most = 0.0f, cost = kCoreWeight * Overlap(ribbon, coreBox);
            for (const Box& other : others) {
                const float covered = Overlap(ribbon, other);
                if (covered > kSliver) most = std::max(most, covered);
                cost += covered;
            }
            if (bestCost < 0.0f || most < bestMost || (most == bestMost && cost < bestCost)) {
                bestMost = most;
                bestCost = cost;
                best = {x - at.x, y - at.y, 0.0f};
            }
        }
    // The word keeps its place on the banner.
    const cl::Vec3 wordOnBanner = word.LocalPosition() - banner.LocalPosition();
    banner.SetLocalPosition(best);
    word.SetLocalPosition(best + wordOnBanner);
}

// Stone looks follow the perfect display while the board waits: idle, then scared.
void Game::StoneXianZhi() {
    if (currentGameState != GameState::GameWait) return;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (u && u->ImageID() == kKindStone && u->CurrentUnitState() == unitCicleState::wait) u->StoneXianZhi();
    }
}

void Game::StoneHaiPa() {
    if (currentGameState != GameState::GameWait) return;
    for (int i = 0; i < UnitCount(); ++i) {
        UnitCicle* u = UnitAtChild(i);
        if (u && u->ImageID() == kKindStone && u->CurrentUnitState() == unitCicleState::wait) u->StoneHaiPa();
    }
}
