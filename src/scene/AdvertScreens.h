#pragma once

namespace cl {
class Node;
class Scene;
}
class AndroidADAPI;
class Game;
class SelectLevel;
class UIManager;
class ViewLoadAd;

// Builds the advert bridge (its scene object, which the host answers) with the screens that grant
// its rewards, and the stand-in advert card a host without an advert network shows; wires them to
// the screen manager, the board, the map's start panel, the home and the loading overlay.
class AdvertScreens {
public:

    static AndroidADAPI& Build(cl::Scene& scene, cl::Node& canvas, UIManager& ui, Game& board, SelectLevel& map,
                               ViewLoadAd& loadAd);
};
