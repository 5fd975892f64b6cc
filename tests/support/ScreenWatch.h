#pragma once
// Watches the game scene's screens frame by frame, as a player would see them: which panels that
// take input are open, and, whenever that changes, that no panel is open over another that takes
// input, and that the panel just opened is drawn whole (nothing of another screen drawn over it,
// but the overlays meant to cover everything: tips, the cloud, the logo, the click blocker, the
// advert and its loading overlay, the key pointer). Hook Frame() to TestApp::afterFrame.
#include <string>
#include <vector>

class TestApp;
namespace cl {
class Node;
class Scene;
}

class ScreenWatch {
public:
    explicit ScreenWatch(TestApp& app) : app_(app) {}

    // Checks the frame just run; a fault fails the running test, naming `step`, the player's doing.
    void Frame();

    // The open panels that take input, in the order they opened.
    const std::vector<std::string>& Open() const { return open_; }
    // The panel that opened last and is still open, "" when none is.
    std::string Top() const { return open_.empty() ? std::string() : open_.back(); }
    // Each kind of fault seen, once.
    const std::vector<std::string>& Faults() const { return faults_; }
    int ChangesSeen() const { return changes_; }

    // What the player is doing, named in every fault.
    std::string step;

    // The nodes of other screens drawn over `panel` where it lies (each named by its path),
    // overlays aside.
    static std::vector<std::string> DrawnOver(const cl::Scene& scene, const cl::Node& panel);

private:
    struct Panel {
        const cl::Node* node;
        const char* name;
    };
    std::vector<Panel> Panels() const;
    // Recorded, and a failure of the running test (once for each kind of fault: `what`).
    void Fault(const std::string& what, const std::string& at);

    TestApp& app_;
    std::vector<std::string> open_;
    std::vector<std::string> faults_;
    int changes_ = 0;
};
