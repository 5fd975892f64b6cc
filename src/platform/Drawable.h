#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace cl {

// How an image is drawn: whole, or radially filled (cooldown covers, progress rings).
enum class ImageType { Simple, RadialFilled };
// Where a radial fill starts (12 o'clock is Top).
enum class FillOrigin { Bottom, Right, Top, Left };

// A textured quad. The tint is the node's colour.
struct Sprite {
    std::string texture;                 // resource name, "" draws nothing
    Vec2 size{100.0f, 100.0f};           // canvas units at scale 1
    Vec2 pivot{0.5f, 0.5f};              // 0 … 1 inside the quad; (0.5, 0.5) is the centre
    bool flipX = false;
    bool flipY = false;
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;             // RadialFilled: share of the full turn shown, 0 … 1
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;
    // Where its alpha is above 0, the rest of the letterbox around an unrotated quad is filled with
    // this colour (tinted like the picture), edge to edge with the quad: a small picture with a
    // border of that colour then covers the screen as a far larger one would, at a fraction of
    // its pixels.
    Color surround{0, 0, 0, 0};
};

enum class TextAlign { Left, Center, Right };

// One piece of text in one size, produced from `<size=N>…</size>` tags.
struct TextRun {
    std::string text;  // utf-8, may hold '\n'
    float fontSize = 0.0f;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. `<size=N>` … `</size>` nest; a tag that does not parse is kept as text;
// a missing `</size>` closes at the end. Adjacent runs of one size are merged.
std::vector<TextRun> ParseRichText(const std::string& text, float baseSize);

// A label. Set the string with SetText so the runs stay in step. The colour is the node's.
class Text {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 36.0f, TextAlign align = TextAlign::Center);

    void SetText(std::string text);
    const std::string& String() const { return text_; }
    void SetFontSize(float size);
    float FontSize() const { return fontSize_; }
    const std::vector<TextRun>& Runs() const { return runs_; }

    TextAlign align = TextAlign::Center;
    Vec2 box{400.0f, 80.0f};   // layout rectangle in canvas units, centred on the node
    bool richText = true;
    // Lines break at spaces to keep within the box's width.
    bool wrap = false;

private:
    void Reparse();
    std::string text_;
    float fontSize_ = 36.0f;
    std::vector<TextRun> runs_;
    bool parsedRich_ = true;   // richText as it was at the last parse
};

enum class ShapeKind { Rect, RoundedRect, Circle };

// A flat shape filled with the node's colour.
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 size{100.0f, 100.0f};       // canvas units; a circle uses size.x as its diameter
    Vec2 pivot{0.5f, 0.5f};
    float cornerRadius = 0.0f;       // RoundedRect
    Color outlineColor{0, 0, 0, 0};  // alpha 0 = no outline
    float outlineWidth = 0.0f;
};

// What a node draws, if anything.
using Drawable = std::variant<std::monostate, Sprite, Text, Shape>;

} // namespace cl
