#pragma once
#include <cstdint>

// The screen step: which screen is current, and so which buttons may act.
enum class UIStep : std::int32_t {
    StartMenu = 0,
    ExitPanel = 1,
    SelectLevel = 2,
    TipsPanel = 3,
    Game = 4,
    Pause = 5,
    Win = 6,
    Lose = 7,
    Shop = 8,
};
