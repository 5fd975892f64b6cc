#pragma once
#include "platform/Math.h"

// The game's palette, one for every screen: warm text on the night's deep blue, gold buttons, mint
// for the second choice, coral for what warns.
struct Palette {
    static constexpr cl::Color Text = cl::Color::Hex(0xfff7e6);
    static constexpr cl::Color SecondaryText = cl::Color::Hex(0xc9d1ff);
    static constexpr cl::Color DarkText = cl::Color::Hex(0x1b1440);   // on gold and mint
    static constexpr cl::Color Gold = cl::Color::Hex(0xffc94d);
    static constexpr cl::Color Mint = cl::Color::Hex(0x5ee3c1);
    static constexpr cl::Color Coral = cl::Color::Hex(0xff6b6b);

    // A colour of the palette at another opacity.
    static constexpr cl::Color Alpha(cl::Color color, float alpha)
    {
        color.a = alpha;
        return color;
    }
};
