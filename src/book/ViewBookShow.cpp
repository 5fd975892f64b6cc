#include "book/ViewBookShow.h"

#include <string>

#include "board/RandomJian.h"
#include "book/ViewBook.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "screens/BackButton.h"
#include "kit/Tools.h"

namespace {

// What one step of a demonstration does to the stage.
enum class Op {
    Rest,      // play the clip from its start with the object's scale back to 1; stop particles `par`
    Fire,      // play the clip from its start, then restart particles `par`
    Play,      // play the clip from its start
    Show,
    Hide,
    Burst,     // restart the particles of the object
    Calm,      // stop the particles of the object
    Shot,      // entry 0: the shot object appears below the elf and flies up
    ShotEnd,   // entry 0: the shot reaches the elf and goes
    Tokens,    // six note tokens from the note box of entry 6
    Markers,   // entry 15: a random target marked, leftover arrows removed
    Arrow,     // entry 15: the arrow flies to the marked target
    HitAimed,  // entry 15: the marked target is hit
};

struct Step {
    Op op;
    int obj = -1;
    const char* clip = nullptr;
    int par = -1;
};

Step RestClip(int obj, const char* clip, int par = -1) { return {Op::Rest, obj, clip, par}; }
Step FireClip(int obj, const char* clip, int par = -1) { return {Op::Fire, obj, clip, par}; }
Step PlayClip(int obj, const char* clip) { return {Op::Play, obj, clip, -1}; }
Step Do(Op op, int obj = -1) { return {op, obj, nullptr, -1}; }

using StateSteps = std::vector<Step>;
// [entry][0 resting pose, 1 … 4 the states]
using Demo = std::array<StateSteps, 5>;

// An elf that fires and elves that it hits: `fire` on object 0 (particles 1), then the elves 2, 4 …
// burst "Ball-1-BaoZha" with their particles 3, 5 …
Demo FireAndHit(const char* rest, const char* fire, int targets) {
    Demo d;
    d[0].push_back(RestClip(0, rest, 1));
    for (int k = 0; k < targets; ++k) d[0].push_back(RestClip(2 + 2 * k, "Ball-1-XianZhi", 3 + 2 * k));
    d[1].push_back(FireClip(0, fire, 1));
    for (int k = 0; k < targets; ++k) d[2].push_back(FireClip(2 + 2 * k, "Ball-1-BaoZha", 3 + 2 * k));
    return d;
}

const std::array<Demo, ViewBookShow::DemoCount>& Demos() {
    static const std::array<Demo, ViewBookShow::DemoCount> demos = [] {
        std::array<Demo, ViewBookShow::DemoCount> d;
        // 0 the launch: the button fires a shot at the elf above it.
        d[0][0] = {RestClip(0, "KaiShi-XianZhi-1", 1), RestClip(2, "Ball-1-XianZhi", 3), Do(Op::Hide, 4)};
        d[0][1] = {FireClip(0, "KAISHI-BaoZha-1", 1), Do(Op::Shot, 4)};
        d[0][2] = {Do(Op::ShotEnd, 4), FireClip(2, "Ball-1-BaoZha", 3)};
        // 1 an arrow: the lower elf fires at the upper one.
        d[1][0] = {RestClip(0, "Ball-1-XianZhi", 1), RestClip(2, "Ball-1-XianZhi", 3)};
        d[1][1] = {FireClip(2, "Ball-1-BaoZha", 3)};
        d[1][2] = {FireClip(0, "Ball-1-BaoZha", 1)};
        // 2 the core: hit, it bursts and the notes fly.
        d[2][0] = {RestClip(0, "HeXinZD-XianZhi", 1), RestClip(2, "Ball-1-XianZhi", 3)};
        d[2][1] = {FireClip(2, "Ball-1-BaoZha", 3), Do(Op::Tokens)};
        d[2][2] = {FireClip(0, "HeXinZD-BaoZha", 1)};
        // 3 a stone stops the jump.
        d[3][0] = {RestClip(0, "Ball-ShiTou-XianZhi"), RestClip(1, "Ball-2-XianZhi"), Do(Op::Calm, 2), Do(Op::Calm, 3)};
        d[3][1] = {FireClip(1, "Ball-2-BaoZha", 2), Do(Op::Burst, 3)};
        d[3][2] = {PlayClip(0, "Ball-ShiTou-Dianji")};
        // 4 … 7 (lists 5, 6, 4, 7).
        d[4] = FireAndHit("Ball-2-XianZhi", "Ball-2-BaoZha", 1);
        d[5] = FireAndHit("Ball-3-XianZhi", "Ball-3-BaoZha", 2);
        d[6][0] = {RestClip(0, "Ball-1-XianZhi", 1), RestClip(2, "ZD-XianZhi", 3)};
        d[6][1] = {FireClip(0, "Ball-1-BaoZha", 1)};
        d[6][2] = {FireClip(2, "ZD-BaoZha", 3), Do(Op::Tokens)};
        d[7] = FireAndHit("Ball-4-XianZhi", "Ball-4-BaoZha", 2);
        // 8 the door: the lock opens, then the shots go on.
        d[8][0] = {RestClip(0, "Ball-1-XianZhi", 1), RestClip(2, "Ball-1-XianZhi", 3), RestClip(4, "Ball-1-XianZhi", 5),
                   Do(Op::Hide, 6), Do(Op::Show, 7)};
        d[8][1] = {FireClip(0, "Ball-1-BaoZha", 1)};
        d[8][2] = {Do(Op::Show, 6), Do(Op::Hide, 7), PlayClip(6, "Suo-BaoZha")};
        d[8][3] = {FireClip(4, "Ball-1-BaoZha", 5)};
        d[8][4] = {FireClip(2, "Ball-1-BaoZha", 3)};
        // 9 the portal: the shot goes in one portal and out of the other.
        d[9][0] = {RestClip(0, "Ball-1-XianZhi", 1), Do(Op::Show, 2), RestClip(2, "Ball-1-XianZhi"), Do(Op::Show, 6),
                   Do(Op::Hide, 7), Do(Op::Calm, 7), Do(Op::Show, 8), Do(Op::Hide, 9), Do(Op::Calm, 9),
                   Do(Op::Hide, 3), Do(Op::Calm, 3), RestClip(4, "Ball-1-XianZhi", 5)};
        d[9][1] = {FireClip(0, "Ball-1-BaoZha", 1)};
        d[9][2] = {Do(Op::Hide, 2), Do(Op::Hide, 6), Do(Op::Show, 7), Do(Op::Burst, 7)};
        d[9][3] = {Do(Op::Hide, 8), Do(Op::Show, 9), Do(Op::Show, 3), Do(Op::Burst, 3), Do(Op::Burst, 9)};
        d[9][4] = {FireClip(4, "Ball-1-BaoZha", 5)};
        // 10 … 14.
        d[10] = FireAndHit("Ball-5-XianZhi", "Ball-5-BaoZha", 2);
        d[11] = FireAndHit("Ball-6-XianZhi", "Ball-6-BaoZha", 2);
        d[12] = FireAndHit("Ball-7-XianZhi", "Ball-7-BaoZha", 3);
        d[13] = FireAndHit("Ball-8-XianZhi", "Ball-8-BaoZha", 3);
        d[14] = FireAndHit("Ball-9-XianZhi", "Ball-9-BaoZha", 4);
        // 15 the random arrow: one of three marked elves is hit.
        d[15] = FireAndHit("Ball-SuiJi-XianZhi", "Ball-SuiJi-BaoZha", 3);
        d[15][0].push_back(Do(Op::Markers));
        d[15][1].push_back(Do(Op::Arrow));
        d[15][2] = {Do(Op::HitAimed)};
        return d;
    }();
    return demos;
}

// Entry 15's arrow: where it starts in its area, and its angle by target.
constexpr cl::Vec3 kArrowStart{-2.0f, -736.0f, 0.0f};
constexpr float kArrowAngle[3] = {60.0f, 30.0f, -30.0f};

} // namespace

const std::vector<float>& ViewBookShow::StateTimes(int entry) {
    static const std::vector<float> shortLoop{1.5f, 1.8f, 2.5f};
    static const std::vector<float> longLoop{1.5f, 1.8f, 2.1f, 2.4f, 3.5f};
    static const std::vector<float> plainLoop{1.5f, 1.9f, 2.5f};
    static const std::vector<float> none;
    if (entry == 0 || entry == 1) return shortLoop;
    if (entry == 8 || entry == 9) return longLoop;
    if (entry >= 2 && entry < DemoCount) return plainLoop;
    return none;
}

float ViewBookShow::LoopLength(int entry) {
    const std::vector<float>& times = StateTimes(entry);
    return times.empty() ? 0.0f : times.back();
}

cl::Node* ViewBookShow::StageObject(int entry, int k) const {
    if (entry < 0 || entry >= DemoCount) return nullptr;
    const std::vector<cl::Node*>& list = obj[static_cast<std::size_t>(kListOfEntry[static_cast<std::size_t>(entry)])];
    return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(k)] : nullptr;
}

void ViewBookShow::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ViewBookShow");
    check.Need(book, "book");
    check.Need(textName, "textName");
    check.Need(textDes, "textDes");
    check.Need(imgDark, "imgDark");
    check.Need(btnBack, "btnBack");
    check.Need(tokenArea, "tokenArea");
    check.Need(tokenTarget, "tokenTarget");
    check.Need(arrowArea, "arrowArea");
    check.Need(static_cast<bool>(noteToken), "noteToken");
    check.Need(static_cast<bool>(arrowTemplate), "arrowTemplate");
    for (std::size_t i = 0; i < objIcon.size(); ++i) {
        check.Need(objIcon[i], "objIcon[" + std::to_string(i) + "]");
        check.Need(panel[i], "panel[" + std::to_string(i) + "]");
    }
    // Every object a demonstration names is on its stage.
    for (int entry = 0; entry < DemoCount; ++entry)
        for (const StateSteps& steps : Demos()[static_cast<std::size_t>(entry)])
            for (const Step& s : steps)
                for (int k : {s.obj, s.par})
                    if (k >= 0)
                        check.Need(StageObject(entry, k), "obj" + std::to_string(kListOfEntry[static_cast<std::size_t>(entry)]) +
                                                              "[" + std::to_string(k) + "]");
    for (int k = 2; k <= 13; ++k) check.Need(StageObject(15, k), "obj15[" + std::to_string(k) + "]");
}

void ViewBookShow::Start() { Tools::ScaleParticleSystem(objIcon[9], PortalParticleScale); }

void ViewBookShow::InitData(int _id) {
    if (_id < 0 || _id >= EntryCount) return;
    ID = _id;
    const ViewBook::Entry& entry = ViewBook::Entries()[static_cast<std::size_t>(_id)];
    objIcon[static_cast<std::size_t>(_id)]->SetActive(true);
    if (cl::Text* t = textName->GetText()) t->SetText(entry.name);
    if (cl::Text* t = textDes->GetText()) t->SetText(entry.description);
    panel[static_cast<std::size_t>(_id)]->SetActive(true);
    timeMov = 0.0f;
    InitMov();
    Tools::RemoveAllChildren(tokenArea);
    AudioManager::PlayEffect(AudioManager::SoundUIShow);
    // The launch has no dark backing; every other entry has one.
    imgDark->SetActive(_id != 0);
}

void ViewBookShow::InitMov() {
    timeMov = 0.0f;
    state = 0;
    shotMoving_ = false;
    RunSteps(ID, 0);
}

void ViewBookShow::SetState(int _state) {
    state = _state;
    RunSteps(ID, _state);
}

void ViewBookShow::Update(float dt) {
    if (ID < 0 || ID >= DemoCount) return;
    timeMov += dt;
    if (shotMoving_) {
        if (cl::Node* shot = StageObject(ID, 4)) {
            const cl::Vec2 up = shot->Up();
            const float step = ShotSpeed * cl::CanvasUnitsPerWorldUnit * dt;
            shot->SetLocalPosition(shot->LocalPosition() + cl::Vec3{up.x * step, up.y * step, 0.0f});
        }
    }
    const std::vector<float>& times = StateTimes(ID);
    // The states due by now, in order; the last time closes the loop.
    while (state < static_cast<int>(times.size()) && timeMov >= times[static_cast<std::size_t>(state)]) {
        if (state + 1 == static_cast<int>(times.size())) {
            InitMov();
            return;
        }
        SetState(state + 1);
    }
}

void ViewBookShow::RunSteps(int entry, int stepState) {
    if (entry < 0 || entry >= DemoCount || stepState < 0 || stepState > 4) return;
    for (const Step& s : Demos()[static_cast<std::size_t>(entry)][static_cast<std::size_t>(stepState)]) {
        cl::Node* o = StageObject(entry, s.obj);
        cl::Node* p = StageObject(entry, s.par);
        switch (s.op) {
        case Op::Rest:
            o->SetLocalScale(1.0f);
            o->SetRotationZ(0.0f);
            Tools::PlayAnimation(o->GetBehaviour<cl::ClipPlayer>(), s.clip);
            Tools::StopParticleSystem(p);
            break;
        case Op::Fire:
            Tools::PlayAnimation(o->GetBehaviour<cl::ClipPlayer>(), s.clip);
            Tools::PlayParticleSystem(p);
            break;
        case Op::Play: Tools::PlayAnimation(o->GetBehaviour<cl::ClipPlayer>(), s.clip); break;
        case Op::Show: o->SetActive(true); break;
        case Op::Hide: o->SetActive(false); break;
        case Op::Burst: Tools::PlayParticleSystem(o); break;
        case Op::Calm: Tools::StopParticleSystem(o); break;
        case Op::Shot:
            o->SetActive(true);
            o->SetLocalPosition({0.0f, -389.0f, 0.0f});
            shotMoving_ = true;
            break;
        case Op::ShotEnd:
            o->SetActive(false);
            shotMoving_ = false;
            break;
        case Op::Tokens:
            // Both demonstrations release their notes from entry 6's note box.
            if (cl::Node* box = StageObject(6, 2)) CreateYinfu(box->WorldPosition(), TokenCount);
            break;
        case Op::Markers: {
            for (int k = 8; k <= 10; ++k) StageObject(entry, k)->SetActive(true);
            for (int k = 11; k <= 13; ++k) StageObject(entry, k)->SetActive(false);
            ranIndex = GetServices().random->Range(0, 3);
            StageObject(entry, 8 + ranIndex)->SetActive(false);
            StageObject(entry, 11 + ranIndex)->SetActive(true);
            Tools::RemoveAllChildren(arrowArea);
            break;
        }
        case Op::Arrow: {
            RandomJian& arrow = arrowTemplate(*arrowArea);
            arrow.GetNode().SetLocalPosition(kArrowStart);
            arrow.GetNode().SetLocalScale(1.0f);
            arrow.InitData(StageObject(entry, 11 + ranIndex)->WorldPosition(), kArrowAngle[ranIndex]);
            break;
        }
        case Op::HitAimed:
            Tools::PlayAnimation(StageObject(entry, 2 + 2 * ranIndex)->GetBehaviour<cl::ClipPlayer>(), "Ball-1-BaoZha");
            Tools::PlayParticleSystem(StageObject(entry, 3 + 2 * ranIndex));
            break;
        }
    }
}

void ViewBookShow::CreateYinfu(cl::Vec3 _vec, int _num) {
    Tools::RemoveAllChildren(tokenArea);
    cl::Random& random = *GetServices().random;
    for (int i = 0; i < _num; ++i) noteToken(*tokenArea, _vec, tokenTarget, random.Range(0, 2) == 0 ? 0 : 10, _num, i);
}

void ViewBookShow::ClickBack() { BackButton::Press(*this, *btnBack, [this] { Clickback2(); }); }

void ViewBookShow::Clickback2() {
    BackButton::Release(*btnBack);
    Tools::RemoveAllChildren(tokenArea);
    Tools::RemoveAllChildren(arrowArea);
    objIcon[static_cast<std::size_t>(ID)]->SetActive(false);
    panel[static_cast<std::size_t>(ID)]->SetActive(false);
    GetNode().SetActive(false);
    book->objGrid->SetActive(true);
}
