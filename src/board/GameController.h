#pragma once
#include <array>

#include "board/rules/Rules.h"
#include "platform/Math.h"

// The run state: level, mode, counters of the current board, teleport positions, win-help state
// and the one-shot flags the win panel leaves for the level map. One instance for the life of the
// process; nothing in it is stored.
class GameController {
public:
    // Read by the key navigation.
    static inline bool PHONE_VERSION = true;

    int currentLevel = 0;
    int currentLevelKillNum = 0;
    int currentLevelTime = 0;
    int currentLevelScore = 0;
    int currentLevelCoinNum = 0;
    int gameTotalSignNum = 0;    // counted units of the board
    int gameDestroySignNum = 0;  // units that have fired this run
    int gameCurrentJHNum = 0;    // units lit while planning
    std::array<int, 35> stoneIndex{};
    // Cell (line, column) of each colour's teleport.
    int lineBlue = 0;
    int rowBlue = 0;
    int lineRed = 0;
    int rowRed = 0;
    int lineGreen = 0;
    int rowGreen = 0;
    int linePurple = 0;
    int rowPurple = 0;
    // Child position of the teleport of colour 1 … 4 on the board, −1 if none.
    int index1 = 0;
    int index2 = 0;
    int index3 = 0;
    int index4 = 0;
    // Kind of the linked unit of colour 1 … 4; kept between runs.
    int chuanFuZhuID0 = -1;
    int chuanFuZhuID1 = -1;
    int chuanFuZhuID2 = -1;
    int chuanFuZhuID3 = -1;
    int chuanFZRotation0 = 0;
    int chuanFZRotation1 = 0;
    int chuanFZRotation2 = 0;
    int chuanFZRotation3 = 0;
    cl::Vec3 targetPosition{0.0f, 0.0f, 0.0f};  // board-local position of the core
    int stateZhen = 0;                           // vibration, 1 = on
    int fuzhuState = 1;                          // teleport aids
    bool hasNew = false;
    bool hasWan = false;
    bool hasNewLast = false;
    bool hasNotOpenNext = false;
    bool openPintu = false;
    int pinIndexJh = -1;
    int playPage = 0;
    // Notes a unit of each kind releases when it fires (the rules' table).
    static constexpr const std::array<int, kKindCount>& scoreSign = ::scoreSign;
    int scoreTotal = 0;
    int clickTime = 0;
    std::array<int, 15> starNum{};  // star requirement per map page
    int SoundType = 0;
    bool winHelp = false;
    int winHelpCurStep = 0;
    int curModel = 0;  // 0 normal, 1 hard
    int numGuidShow = 0;
    std::array<int, 7> itemNumArr{};  // item counts taken at run start
    int clickTotal = 0;
    int clickRight = 0;
    int clickWrong = 0;
    int zhihuiAdd = 0;

    static GameController& GetInstance();
    // Back to the initial values. For tests that run many games in one process.
    static void ResetForTests();

    // Run start: clears the run counters and flags and takes the item counts.
    void InitGameData();

    // The fields of the teleport of a colour 1 … 4 (blue, red, green, purple): its cell, its child
    // position on the board, and the kind of its linked unit.
    int& TeleportLine(int colour);
    int& TeleportRow(int colour);
    int& TeleportIndex(int colour);
    int& LinkedKind(int colour);

    // Win help (defined in GameWinHelp.cpp): start or end a hint, advance it (to the next unit
    // listed, or to its end once the hinted unit is solved), place its hand.
    enum class HintStep { Next = 0, Solved = 1 };
    void SetWinHelp(bool value, int type);
    void AddWinHelpStep(HintStep type);
    void RefureshPosition();
    bool GetWinHelp() const { return winHelp; }
};
