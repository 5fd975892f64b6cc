/*
 * Lays out the gallery overlay as a tree of nodes and hands the parts that change later to a
 * ViewPin behaviour on its root. Build creates the overlay and that behaviour first, because
 * BuildPicture and the later steps store node pointers in its fields. The buttons call back into
 * the same behaviour, and the screen manager gets the root. The capture component hangs on the
 * canvas instead, outside the gallery's subtree.
 */
#include "scene/GalleryScreen.h"

#include <string>

#include "board/SparkLooks.h"
#include "gallery/CaptureScreenshotMgr.h"
#include "gallery/ViewPin.h"
#include "kit/Palette.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/UIManager.h"

namespace {

using K = NodeKit;

// The frame is 18 larger than the picture each way, 198 by 238, so PitchX leaves 20 between
// columns. PitchY also has to fit the number row, which reaches 150 below a cell's centre, while
// the next frame starts at 177.
constexpr cl::Vec2 PictureSize{180.0f, 220.0f};
constexpr float PitchX = 218.0f;
constexpr float PitchY = 296.0f;
constexpr float TopRow = 370.0f;
constexpr float LabelY = -134.0f;

void BuildPicture(cl::Node& root, ViewPin& pin, int i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Three columns centred on x = 0, filled row by row; i / 3 must stay an integer division.
    // Picture 5 is column 2, row 1, so it sits at (218, 74).
    const cl::Vec3 at{(static_cast<float>(i % 3) - 1.0f) * PitchX, TopRow - static_cast<float>(i / 3) * PitchY, 0.0f};
    cl::Node& cell = K::Group(root, "Picture" + std::to_string(i), at);
    // A tap on a picture does nothing; the target lets the key focus rest on it.
    cell.AddPointerTarget(PictureSize);
    K::Picture(cell, "Frame", "gallery/frame_small", {PictureSize.x + 18.0f, PictureSize.y + 18.0f});
    K::Picture(cell, "Pic", "gallery/pic" + std::to_string(i), PictureSize);
    // Same size as the picture and added after it, so the cover lies exactly over it.
    pin.imageSui[k] = &K::Picture(cell, "imageSui", "gallery/cover", PictureSize);
    cl::Node& par = K::Group(cell, "objPar", {}, false);
    const SparkBurst shape{40, 0.6f, 1.0f, 34.0f, 280.0f, "ui/star"};
    AddSparkBurst(par, shape, cl::Color::Hex(0xffd84d), Palette::Alpha(Palette::Text, 0.0f)).startRotation = 360.0f;
    pin.objPar[k] = &par;
    // Under the picture: the wisdom it needs and the stars it paid.
    K::Picture(cell, "Wisdom", "ui/wisdom", {32.0f, 32.0f}, {-84.0f, LabelY, 0.0f});
    pin.textZhihuiNum[k] = &K::Label(cell, "textZhihuiNum", "0", 23.0f, {-14.0f, LabelY, 0.0f}, Palette::Text,
                                     cl::TextAlign::Left, {96.0f, 32.0f});
    K::Picture(cell, "Star", "ui/star", {30.0f, 30.0f}, {46.0f, LabelY, 0.0f});
    pin.textStarNum[k] = &K::Label(cell, "textStarNum", "X0", 23.0f, {86.0f, LabelY, 0.0f}, Palette::Gold,
                                   cl::TextAlign::Center, {56.0f, 32.0f});
}

} // namespace

GalleryScreen::Built GalleryScreen::Build(cl::Node& canvas, UIManager& ui) {
    Built built;
    cl::Node& root = K::Overlay(canvas, "ViewPin", 0.75f);
    root.sortOrder = Layers::Gallery;
    K::Picture(root, "Card", "gallery/card", {700.0f, 1250.0f});
    ViewPin& pin = root.AddBehaviour<ViewPin>();
    pin.screens = &ui;
    ui.viewPin = &root;
    built.gallery = &pin;
    K::Label(root, "Title", "Gallery", 54.0f, {0.0f, 565.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center, {400.0f, 76.0f});
    for (int i = 0; i < ViewPin::PictureCount; ++i) BuildPicture(root, pin, i);

    // These two lines and the two exchange lines below share one strip above the buttons, so the
    // pairs overlap if both are shown with text.
    pin.textShow = &K::Label(root, "textShow", "", 27.0f, {0.0f, -426.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                             {600.0f, 44.0f});
    pin.textShow1 = &K::Label(root, "textShow1", "Gather wisdom in the levels to uncover every picture", 23.0f,
                              {0.0f, -470.0f, 0.0f}, Palette::SecondaryText, cl::TextAlign::Center, {600.0f, 36.0f});
    // Narrow enough that the code keeps its line and how to redeem it takes the next.
    cl::Node& code = K::Label(root, "textDuihuan", "", 24.0f, {0.0f, -432.0f, 0.0f}, Palette::Mint, cl::TextAlign::Center,
                              {556.0f, 70.0f});
    code.GetText()->wrap = true;
    pin.textDuihuan = &code;
    pin.textDuihuan1 = &K::Label(root, "textDuihuan1", "Every picture is yours: keep this code", 22.0f,
                                 {0.0f, -486.0f, 0.0f}, Palette::SecondaryText, cl::TextAlign::Center, {600.0f, 34.0f});

    // The handler keeps a reference to the behaviour, which sits on the root above this button, so
    // both belong to the same subtree.
    cl::Node& close = K::Button(root, "btnClose", "ui/button_round", {84.0f, 84.0f}, {290.0f, 568.0f, 0.0f}, "",
                                [&pin] { pin.ClickClose(); });
    K::Picture(close, "Cross", "ui/close", {44.0f, 44.0f});
    pin.btnClose = &close;
    pin.btnClose2 = &K::Button(root, "btnClose2", "ui/button_mint", {260.0f, 96.0f}, {-150.0f, -562.0f, 0.0f}, "Close",
                               [&pin] { pin.ClickClose(); }, 38.0f);
    pin.btnSee = &K::Button(root, "btnSee", "ui/button_gold", {260.0f, 96.0f}, {150.0f, -562.0f, 0.0f}, "Wallpaper",
                            [&pin] { pin.ClickSee(); }, 36.0f);

    cl::Node& preview = K::Picture(root, "imageBizhi", ViewPin::Wallpaper, {cl::CanvasWidth, cl::CanvasHeight});
    preview.sortOrder = Layers::GalleryWallpaper;
    // Spans the whole canvas, so while the preview is up a tap anywhere lands on it and not on the
    // buttons beneath.
    preview.AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    preview.SetActive(false);
    pin.imageBizhi = &preview;

    built.capture = &canvas.AddChild("CaptureScreenshotMgr").AddBehaviour<CaptureScreenshotMgr>();
    return built;
}
