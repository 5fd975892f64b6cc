#pragma once

// Every screen, panel, guide, tip and effect of the game scene in one table, lowest first. A
// node's sortOrder is its layer and the nodes under it without one of their own share it, drawn
// (and hit by the pointer) in tree order; a higher layer draws over every lower one and takes the
// pointer before it. So a panel is drawn whole over any screen it opens over, and what a screen
// lays over its own parts (a guide's words, the perfect display's banner) stays within the
// screen's band of the table. The screen manager reads the same places: of the screens shown, the
// one on the highest layer is the current step (the home, the book and the gallery count as the
// map's; of the small panels, which share a layer, the exit question lies over the start menu).
namespace Layers {

// The canvas's backdrop and anything else without a layer.
inline constexpr int Base = 0;

// The level map (the step SelectLevel), its guide and its own panels.
inline constexpr int Map = 10;
inline constexpr int MapGuide = 11;        // the guide's hand and the backing of its words
inline constexpr int MapGuideText = 12;    // the guide's words
inline constexpr int MapPanels = 13;       // the level start panel, the wisdom meter
inline constexpr int DailyPanel = 14;      // the daily board's panel, opened from the map

// The views that take the map's place, and the gallery that opens over it.
inline constexpr int Home = 20;
inline constexpr int HomeInfo = 21;        // the king-level boxes, an item's description, the guide's hand and plate
inline constexpr int HomeGuideText = 22;   // the home guide's words
inline constexpr int HomeStar = 23;        // the dragged star and the ten flying stars
inline constexpr int Book = 30;
inline constexpr int BookGuide = 31;       // the hand on the first entry
inline constexpr int Gallery = 40;
inline constexpr int GalleryWallpaper = 41;

// The board (the step Game).
inline constexpr int Board = 50;
inline constexpr int BoardRibbon = 51;     // the perfect display's banner and word, in front of the units
inline constexpr int BoardGuide = 52;      // the in-level guides: mask, hands, words

// Panels over the board and the map, and what covers every screen.
inline constexpr int Results = 60;         // the win and lose panels, the closing panel after the last level
inline constexpr int Panels = 70;          // start menu, pause, settings, exit, shop
inline constexpr int Logo = 100;           // the start-up picture
inline constexpr int LogoTips = 101;       // its line of text
inline constexpr int Cloud = 300;          // the cloud transition
inline constexpr int Tips = 400;
inline constexpr int Loading = 500;        // the advert-loading overlay
inline constexpr int Advert = 600;         // the stand-in advert
inline constexpr int KeyPointer = 900;     // the key navigation's hand, over what it points at
inline constexpr int ClickBlocker = 1000;  // takes every tap while a guide appears

} // namespace Layers
