#pragma once

#include <array>
#include <string>

#include "board/rules/Rules.h"
#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace cl {
class ClipPlayer;
}
class Game;

// Life state of a unit. Only wait, shoot and end are ever entered.
enum class unitCicleState { wait = 0, shoot = 1, end = 2, locked = 3, boom = 4, dance = 5 };

// The item target ring around a unit: hidden, shown, selected under a dragged tool.
enum class RingState { Hidden = 0, Shown = 1, Selected = 2 };
// The grey cover's fade: none running, clearing as the unit lights, greying as it goes dark.
enum class CoverFade { None = 0, Clearing = 1, Greying = 2 };

// One piece of the board: a unit standing in one cell. Built by UnitTemplate, which fills the
// references below (checked by CheckWiring), and set up by Game::InitGame through InitData. Its run
// state is its own: the board controller, the hazards and the guides read it through the accessors
// and change it through the unit's operations.
class UnitCicle : public cl::Behaviour {
public:
    // ================================================================ references (the template's)
    cl::Node* effectBlue = nullptr;
    cl::Node* effectRed = nullptr;
    cl::Node* effectGreen = nullptr;
    cl::Node* effectPurple = nullptr;
    cl::Node* imageSign = nullptr;            // the kind picture (a sprite node)
    std::array<std::string, 19> spriteSign{}; // kind pictures by kind
    cl::Node* gameObjectLock = nullptr;
    cl::ClipPlayer* aniLock = nullptr;
    std::array<cl::Node*, 19> GameObejctAni{}; // animated body by kind
    cl::Node* gameObjectSign = nullptr;
    cl::Node* gameObjectChuan1 = nullptr;
    cl::Node* gameObjectChuan2 = nullptr;
    cl::Node* gameObjectChuan3 = nullptr;
    cl::Node* gameObjectChuan4 = nullptr;
    cl::Node* gameObjectChuan11 = nullptr;
    cl::Node* gameObjectChuan22 = nullptr;
    cl::Node* gameObjectChuan33 = nullptr;
    cl::Node* gameObjectChuan44 = nullptr;
    cl::ClipPlayer* aniBall0 = nullptr;
    cl::ClipPlayer* aniBall1 = nullptr;
    cl::ClipPlayer* aniBall2 = nullptr;
    cl::ClipPlayer* aniBall3 = nullptr;
    cl::ClipPlayer* aniBall4 = nullptr;
    cl::ClipPlayer* aniBall5 = nullptr;
    cl::ClipPlayer* aniBall6 = nullptr;
    cl::ClipPlayer* aniBall7 = nullptr;
    cl::ClipPlayer* aniBall8 = nullptr;
    cl::ClipPlayer* aniBall9 = nullptr;
    cl::ClipPlayer* aniBall10 = nullptr;
    cl::ClipPlayer* aniBall11 = nullptr;
    cl::ClipPlayer* aniBall12 = nullptr;
    cl::ClipPlayer* aniBall13 = nullptr;
    cl::ClipPlayer* aniBall14 = nullptr;
    cl::ClipPlayer* aniBall15 = nullptr;
    cl::ClipPlayer* aniBall16 = nullptr;
    cl::ClipPlayer* aniBall17 = nullptr;
    cl::ClipPlayer* aniBall18 = nullptr;
    cl::Node* parBall0 = nullptr;
    cl::Node* parBall1 = nullptr;
    cl::Node* parBall2 = nullptr;
    cl::Node* parBall3 = nullptr;
    cl::Node* parBall4 = nullptr;
    cl::Node* parBall5 = nullptr;
    cl::Node* parBall6 = nullptr;
    cl::Node* parBall7 = nullptr;
    cl::Node* parBall8 = nullptr;
    cl::Node* parBall9 = nullptr;
    cl::Node* parBall10 = nullptr;
    cl::Node* parBall11 = nullptr;
    cl::Node* parBall12 = nullptr;
    cl::Node* parBall13 = nullptr;
    cl::Node* parBall14 = nullptr;
    cl::Node* parBall15 = nullptr;
    cl::Node* parBall16 = nullptr;
    cl::Node* parBall17 = nullptr;
    cl::Node* parBall18 = nullptr;
    cl::Node* parBall5X = nullptr;
    cl::Node* parBall6X = nullptr;
    cl::Node* parBall15X = nullptr;
    cl::Node* parJin1 = nullptr;
    cl::Node* parJin2 = nullptr;
    cl::Node* parJin3 = nullptr;
    cl::Node* parJin4 = nullptr;
    cl::Node* parJin11 = nullptr;
    cl::Node* parJin22 = nullptr;
    cl::Node* parJin33 = nullptr;
    cl::Node* parJin44 = nullptr;
    cl::Node* parfBall1 = nullptr;
    cl::Node* parfBall2 = nullptr;
    cl::Node* parfBall3 = nullptr;
    cl::Node* parfBall4 = nullptr;
    cl::Node* parfBall5 = nullptr;
    cl::Node* parfBall6 = nullptr;
    cl::Node* parfBall7 = nullptr;
    cl::Node* parfBall8 = nullptr;
    cl::Node* parfBall9 = nullptr;
    cl::Node* parfBall10 = nullptr;
    cl::Node* parfBall11 = nullptr;
    cl::Node* parfBall12 = nullptr;
    cl::Node* parfBall13 = nullptr;
    cl::Node* parfBall14 = nullptr;
    cl::Node* parfBall15 = nullptr;
    cl::Node* parfBall5X = nullptr;
    cl::Node* parfBall6X = nullptr;
    cl::Node* parfBall15X = nullptr;
    cl::Node* gameObjectChuan = nullptr;
    cl::Node* imgShadow = nullptr;
    cl::Node* imAn = nullptr;
    std::array<cl::Node*, 9> numSize{};
    cl::Node* imageHui = nullptr;
    std::array<std::string, 16> imgHui{}; // grey cover pictures for kinds 1 … 16
    cl::Node* objMovLightAni = nullptr;
    cl::Node* objMovJH = nullptr;
    cl::Node* objZD = nullptr;
    cl::Node* objZDCiJi = nullptr;
    cl::Node* aniWrong = nullptr;
    cl::Node* imageLei = nullptr;
    cl::Node* imageBuffCicle = nullptr;
    std::array<cl::Node*, 16> objLei{};

    // ================================================================ tables
    static constexpr const std::array<int, kKindCount>& rotateBaseData = ::rotateBaseData;
    std::array<int, 19> rotateBaseBall{0, 0, -45, 0, -45, 90, 90, 0, 45, 0, 45, 0, -45, 0, -45, 0, 0, 0, 0};

    // The references every unit has, and those of its own kind and teleport colour (the template
    // builds only what a unit can show).
    void CheckWiring(cl::WiringCheck& check) const override;

    // --- set-up ---
    void InitData(int _createID, int _line, int _row, bool _isLock, int _numCi, int _index, bool _jh);
    void InitBaseData();
    void ReInitData();

    // --- taps ---
    void ClickUnit();
    void ResetClick();
    void RandomRotateState();
    void ChangeGuidStep();
    // The undo: the unit takes back a state and angle it had before a tap. The picture turns back
    // over 0.1 s with the tap's bounce, the aid hints and a linked unit's teleport follow; nothing
    // of a tap's gates or costs applies (the board decides when a turn may be taken back).
    void TurnBack(int state, int angle);
    // The tap's bounce is still running (a tap or an undo on the unit is refused meanwhile).
    bool Bouncing() const;

    // --- life and activation ---
    void SetUnitState(unitCicleState _state);
    void SetJH(bool _jh, int _type = 0);
    void SetHui(CoverFade _huiState);
    void UpdateHui();
    void SetLignt(bool _light);
    // Dark again before a new activation pass; a lock forgets that it was reached once.
    void ResetActivation();

    // --- chain (activation pass and firing) ---
    void RefushAroundJH(bool _jh);
    void ShootOtherBall();
    void CreateShootBullet();
    // Visual activation shots along the pattern (defined with the random launcher's shot makers).
    void CreateShootBulletJH();
    void ResetOldAndPlayMov();

    // --- looks ---
    void PlayAniPar();
    void PlayerSound();
    void ResetBasePosition();
    void PlayAnimationWrong();
    void HideAnimationWrong();

    // --- hazard marks ---
    void SetLeiJi(bool _value);
    void SetBuffCicleHide();
    void SetBuffCicleShow();
    void SetBuffCicleShowYellow();
    void StoneShowDelay();
    void StoneShow();
    void StoneXianZhi();
    void StoneXianZhi2();
    void StoneHaiPa();
    void Stone();
    void StoneHide();

    // --- teleport looks ---
    void InitChuanSong(int _idChuan);
    void InitFuZhu(int _imageID);
    void ShowChuanFuZhu(int _imageID);
    void HideFuzhu();
    // Ends the tap pulse of a linked unit's mark: undoes the 1.2 particle scale of the tap.
    void ResetChuan();

    // Engine hooks.
    void Update(float dt) override;

    // Clip player and burst particles of a kind (null when the template lacks them).
    cl::ClipPlayer* AniBall(int kind) const;
    cl::Node* ParBall(int kind) const;
    // The numbered references by teleport colour (1 … 4) and by kind (0 … 18; the aid hints 1 … 15),
    // for the template that fills them and the code that reaches one of a colour or a kind.
    cl::Node*& GlowOf(int colour);            // effectBlue … effectPurple
    cl::Node*& MarkOf(int colour);            // gameObjectChuan1 … 4: a linked unit's mark
    cl::Node*& PortalOf(int colour);          // gameObjectChuan11 … 44: a teleport's portal
    cl::Node*& MarkSparksOf(int colour);      // parJin1 … 4
    cl::Node*& PortalSparksOf(int colour);    // parJin11 … 44
    cl::ClipPlayer*& AniBallOf(int kind);     // aniBall0 … 18
    cl::Node*& ParBallOf(int kind);           // parBall0 … 18
    cl::Node*& AidOf(int kind);               // parfBall1 … 15
    // The firing origin: the teleport cell of a linked unit, else the unit's own cell.
    void Origin(int& outLine, int& outRow) const;
    // Child position on the board (index − 1).
    int ChildPosition() const { return index - 1; }

    // ================================================================ the run state, read back
    unitCicleState CurrentUnitState() const { return currentUnitState; }
    int ImageSmallID() const { return imageSmallID; }
    int ImageID() const { return imageID; }
    int CreateID() const { return createID; }
    bool IsLock() const { return isLock; }
    int RotateNowAngel() const { return rotateNowAngel; }
    int RotateAngel() const { return rotateAngel; }
    int RotateState() const { return rotateState; }
    int Line() const { return line; }
    int Row() const { return row; }
    int NumCi() const { return numCi; }
    int Index() const { return index; }
    bool IsShowFuzhu() const { return isShowFuzhu; }
    bool IsJH() const { return isJH; }
    int JhTimes() const { return jhTimes; }
    bool IsFirst() const { return isFirst; }
    cl::Vec3 BasePosition() const { return basePosition; }
    bool IsLeiJi() const { return isLeiJi; }
    RingState StateCicle() const { return stateCicle; }
    CoverFade HuiState() const { return huiState; }

private:
    // ================================================================ run state
    unitCicleState currentUnitState = unitCicleState::wait;
    int imageSmallID = 0;
    int imageID = -1;
    int createID = 0;
    bool isLock = false;
    int rotateNowAngel = 0;
    int rotateAngel = 0;
    int rotateState = 1;
    int line = 0;
    int row = 0;
    float shootTime = 0.0f;
    float endPlayTime = 0.0f;
    float stoneClickTime = 0.0f;
    int numCi = -1;
    bool isClick = false;
    int index = 0;
    bool isShowFuzhu = false;
    float endTime = 0.0f;
    bool isJH = false;
    int jhTimes = 0;
    float timeJH = 0.0f;
    float timeLight = 0.0f;
    bool isFirst = false;
    bool isLight = false;
    bool isJhOld = false;
    cl::Vec3 basePosition{};
    bool isLeiJi = false;
    RingState stateCicle = RingState::Hidden;
    int nextStep = 0;
    CoverFade huiState = CoverFade::None;
    float alp = 0.0f;
    // Counted in gameDestroySignNum in this run already (a restarted unit counts once).
    bool isCountedFired = false;

    // The steps of a tap: whether the unit takes it now (the tutorial's gate, one tap at a time,
    // the hinted unit during a hint, not in the run's first second); whether it turns (a lock, a
    // stone and the secondary target answer without turning; nothing outside planning); the step
    // it costs in hard mode; the turn; and what follows a turn.
    bool TakesTap(Game& game);
    bool TurnsOnTap(const Game& game);
    bool SpendStep(Game& game);
    void TurnWithTween();
    void AfterTurn(Game& game);
    // The aid hints of kinds 5 and 6 follow the unit's angle.
    void ShowLineAid();

    cl::Node* BurstParticles() const; // the pair member matching the current orientation
    bool IsDiagonalAngle() const;
};
