#include "scene/SceneBuilder.h"

#include "board/Game.h"
#include "kit/Palette.h"
#include "levelmap/SelectLevel.h"
#include "platform/ClipPlayer.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Wiring.h"
#include "results/CoinReward.h"
#include "scene/AdvertScreens.h"
#include "scene/BoardScreen.h"
#include "scene/BookScreen.h"
#include "scene/DailyScreen.h"
#include "scene/GalleryScreen.h"
#include "scene/HomeScreen.h"
#include "scene/KeyNavigationScreen.h"
#include "scene/Layers.h"
#include "scene/LevelMapScreen.h"
#include "scene/LevelRunner.h"
#include "scene/PanelScreens.h"
#include "scene/ResultScreens.h"
#include "results/WinLastPanel.h"
#include "screens/LogoMenu.h"
#include "screens/UIManager.h"

namespace {

constexpr cl::Color GlowColor = cl::Color::Hex(0x0b0f24, 0.7f);

cl::Sprite FullScreen(const char* texture) {
    cl::Sprite s;
    s.texture = texture;
    s.size = {cl::CanvasWidth, cl::CanvasHeight};
    return s;
}

} // namespace

cl::Node& SceneBuilder::AddBackdrop(cl::Node& parent) {
    cl::Node& back = parent.AddChild("Backdrop");
    back.SetSprite(FullScreen(BackdropPicture));
    return back;
}

cl::Node& SceneBuilder::AddTitle(cl::Node& parent, float y, float size) {
    cl::Node& title = parent.AddChild("Title");
    title.SetLocalPosition({0, y, 0});
    // A soft dark shadow under the letters (a larger copy would not line up letter by letter).
    cl::Node& glow = title.AddChild("Glow");
    glow.SetLocalPosition({0, -size * 0.05f, 0});
    glow.color = GlowColor;
    glow.SetText(cl::Text("Chainlight", size)).box = {680, size * 1.6f};
    cl::Node& face = title.AddChild("Face");
    face.color = Palette::Text;
    face.SetText(cl::Text("Chainlight", size)).box = {680, size * 1.6f};
    return title;
}

bool SceneBuilder::Build(const std::string& sceneName, cl::Scene& scene, const GameSceneOptions& options,
                         GameScene* built) {
    if (sceneName == "Game") {
        const GameScene parts = BuildGame(scene, options);
        if (built) *built = parts;
    } else if (sceneName == "Logo") BuildLogo(scene);
    else return false;
    return true;
}

void SceneBuilder::BuildLogo(cl::Scene& scene) {
    cl::Node& root = scene.CreateRoot("LogoScene");
    AddBackdrop(root);
    // The title comes out of the night.
    AddTitle(root, 120, 120).AddBehaviour<cl::ClipPlayer>().Play("Logo-TitleIn");
    root.AddBehaviour<LogoMenu>();
}

GameScene SceneBuilder::BuildGame(cl::Scene& scene, const GameSceneOptions& options) {
    cl::Node& canvas = scene.CreateRoot("Canvas");
    AddBackdrop(canvas);   // under every layer (Layers.h)

    cl::Node& manager = scene.CreateRoot("UIManager");
    UIManager& ui = manager.AddBehaviour<UIManager>();

    cl::Node& logo = canvas.AddChild("Logo");
    logo.sortOrder = Layers::Logo;
    logo.SetActive(false);
    // The map under the start-up picture takes no taps until the picture goes.
    logo.AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    cl::Node& material = logo.AddChild("MaterialLogo");
    material.SetSprite(FullScreen(""));   // the picture carries the title itself

    cl::Node& tips = canvas.AddChild("ObjTips");
    tips.sortOrder = Layers::LogoTips;
    tips.SetLocalPosition({0, -560, 0});
    tips.color = Palette::SecondaryText;
    tips.SetText(cl::Text("Turn the elves, light the chain", 30)).box = {680, 60};

    cl::Node& blocker = canvas.AddChild("ClickNotRect");
    blocker.sortOrder = Layers::ClickBlocker;
    blocker.AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});

    ui.Logo = &logo;
    ui.materialLogo = &material;
    ui.objTips = &tips;
    ui.objClickNotRect = &blocker;

    // The board screen, hidden until the screen manager shows the step Game.
    Game& game = BoardScreen::Build(canvas, options.handleType != 0);
    ui.game = &game.GetNode();
    ui.board = &game;
    game.screens = &ui;
    game.noteToken = [](cl::Node& parent, cl::Vec3 at, cl::Node* target, int type, int num, int index) {
        CoinReward& token = CoinReward::Create(parent);
        token.GetNode().SetWorldPosition(at);
        token.GetNode().SetLocalScale(1.0f);
        token.InitData(at, target, type, num, index);
    };

    // The screens over the board: results, then the small panels, the tip and the cloud. Which
    // screen draws over which is the layering table's (Layers.h), not the order built here.
    WinLastPanel& winLast = ResultScreens::Build(canvas, ui, game);
    const PanelScreens::Built panels = PanelScreens::Build(canvas, ui, game);
    SelectLevel& map = LevelMapScreen::Build(canvas, ui, *panels.settings, winLast);
    // The views the map opens: the home and the book in its place, the gallery over it.
    map.viewHome = &HomeScreen::Build(canvas, ui);
    map.viewBook = &BookScreen::Build(canvas, ui);
    map.viewPin = GalleryScreen::Build(canvas, ui).gallery;
    // The daily board: its button on the map, its panel over it.
    DailyScreen::Build(canvas, ui, game, map);
    // The advert bridge and the stand-in advert; the key navigation's pointer over everything.
    AdvertScreens::Build(scene, canvas, ui, game, map, *panels.loadAd);
    KeyNavigationScreen::Build(canvas, ui, map, options.handleType);

    GameScene built{&ui, &game, nullptr};
    if (options.level) {
        LevelRunner& runner = scene.CreateRoot("LevelRunner").AddBehaviour<LevelRunner>();
        runner.level = *options.level;
        runner.hard = options.hard;
        runner.ui = &ui;
        runner.game = &game;
        runner.map = &map;
        built.runner = &runner;
    }

    cl::RequireWiring(scene);
    return built;
}
