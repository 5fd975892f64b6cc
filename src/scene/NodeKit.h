#pragma once
#include <functional>
#include <string>

#include "kit/Palette.h"
#include "platform/Drawable.h"
#include "platform/Math.h"

namespace cl {
class Node;
}

// The pieces the screens' node trees are made of: pictures, labels, groups, the dimming layer and
// buttons, in the game's palette (kit/Palette.h).
class NodeKit {
public:
    // A child showing a texture at a size.
    static cl::Node& Picture(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                             cl::Vec3 position = {});
    // A child label; Left and Right alignment keep to the edges of `box` around the position.
    static cl::Node& Label(cl::Node& parent, const std::string& name, const std::string& text, float size,
                           cl::Vec3 position, cl::Color color = Palette::Text, cl::TextAlign align = cl::TextAlign::Center,
                           cl::Vec2 box = {400.0f, 80.0f});
    static cl::Node& Group(cl::Node& parent, const std::string& name, cl::Vec3 position = {}, bool active = true);
    // A full-canvas veil that also stops taps from reaching what lies below.
    static cl::Node& Dim(cl::Node& parent, float alpha = 0.62f);
    // A panel screen's root: hidden until shown, over its veil.
    static cl::Node& Overlay(cl::Node& parent, const std::string& name, float dimAlpha = 0.62f);
    // A button: its picture, its label (dark on the coloured buttons) and the handler of a click.
    static cl::Node& Button(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                            cl::Vec3 position, const std::string& caption, std::function<void()> onClick,
                            float captionSize = 40.0f);
    // A flat rounded plate with a thin rim, filled with `fill`.
    static cl::Node& Plate(cl::Node& parent, const std::string& name, cl::Vec2 size, float radius, cl::Color fill,
                           cl::Color rim, cl::Vec3 position = {});
    static void SetText(cl::Node& node, const std::string& text);
};
