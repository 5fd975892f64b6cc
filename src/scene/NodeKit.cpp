/*
 * Hangs ready-made nodes on a parent: a builder adds a child, gives it what it draws, if anything,
 * and returns it by reference so the caller can nest more or change it. Overlay is built on Dim,
 * and Button on Picture and Label; no state is kept between calls.
 */
#include "scene/NodeKit.h"

#include "platform/Node.h"

cl::Node& NodeKit::Picture(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                           cl::Vec3 position) {
    cl::Node& n = parent.AddChild(name);
    n.SetSprite(cl::Sprite{texture, size});
    n.SetLocalPosition(position);
    return n;
}

cl::Node& NodeKit::Label(cl::Node& parent, const std::string& name, const std::string& text, float size,
                         cl::Vec3 position, cl::Color color, cl::TextAlign align, cl::Vec2 box) {
    cl::Node& n = parent.AddChild(name);
    // The constructor call leaves the box out, so it is set on the text that SetText hands back.
    n.SetText(cl::Text(text, size, align)).box = box;
    n.color = color;
    n.SetLocalPosition(position);
    return n;
}

cl::Node& NodeKit::Group(cl::Node& parent, const std::string& name, cl::Vec3 position, bool active) {
    cl::Node& n = parent.AddChild(name);
    n.SetLocalPosition(position);
    n.SetActive(active);
    return n;
}

cl::Node& NodeKit::Dim(cl::Node& parent, float alpha) {
    cl::Node& dim = parent.AddChild("Dim");
    cl::Shape veil;
    veil.size = {cl::CanvasWidth, cl::CanvasHeight};
    dim.SetShape(veil);
    dim.color = cl::Color::Hex(0x070914, alpha);
    dim.AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    return dim;
}

cl::Node& NodeKit::Overlay(cl::Node& parent, const std::string& name, float dimAlpha) {
    cl::Node& root = parent.AddChild(name);
    root.SetActive(false);
    // The veil goes in first, so that the children a caller adds later lie over it.
    Dim(root, dimAlpha);
    return root;
}

cl::Node& NodeKit::Button(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                          cl::Vec3 position, const std::string& caption, std::function<void()> onClick,
                          float captionSize) {
    cl::Node& button = Picture(parent, name, texture, size, position);
    // Taps count over the full picture size. The handler is called without a check, so an empty
    // std::function would throw at the click.
    button.AddPointerTarget(size).onClick = [call = std::move(onClick)](const cl::PointerEvent&) { call(); };
    // An empty caption adds no label, which suits buttons that carry an icon. Otherwise the text
    // sits 4% of the height above centre: 4.4 units on a button 110 high.
    if (!caption.empty())
        Label(button, "Caption", caption, captionSize, {0.0f, size.y * 0.04f, 0.0f}, Palette::DarkText, cl::TextAlign::Center,
              {size.x, size.y});
    return button;
}

cl::Node& NodeKit::Plate(cl::Node& parent, const std::string& name, cl::Vec2 size, float radius, cl::Color fill,
                         cl::Color rim, cl::Vec3 position) {
    cl::Node& n = parent.AddChild(name);
    cl::Shape shape;
    shape.kind = cl::ShapeKind::RoundedRect;
    shape.size = size;
    shape.cornerRadius = radius;
    shape.outlineColor = rim;
    shape.outlineWidth = 3.0f;
    n.SetShape(shape);
    n.color = fill;
    n.SetLocalPosition(position);
    return n;
}

void NodeKit::SetText(cl::Node& node, const std::string& text) {
    // A node without a text is left as it is.
    if (cl::Text* t = node.GetText()) t->SetText(text);
}
