#pragma once
#include <cstddef>

// The items by id: the index of their stored counts (LocalData::itemNum) and of the counts a run
// takes at its start. The home drops them, the start panel spends energy potions, the board the
// win help, and the hard-mode item bar the fan … hammer (slot k holds item id k + 2).
enum class Item { EnergyPotion = 0, WinHelp = 1, Fan = 2, LightningRod = 3, StepPotion = 4, MagicWand = 5, Hammer = 6 };

inline constexpr int kItemCount = 7;

constexpr std::size_t ItemIndex(Item item) { return static_cast<std::size_t>(item); }
