#pragma once

namespace cl {
class Node;
}
class SelectLevel;
class SettingPanel;
class UIManager;
class WinLastPanel;

// Builds the level map (the step SelectLevel's screen): its page art and ambient animations, the
// footprints and page-end markers of the fifteen pages, the counters, the chapter strip with its
// handle, the mode switch, the guides, the wisdom meter and the level start panel; and the home
// view's root with its energy texts. Wires them to the screen manager.
class LevelMapScreen {
public:
    // Where the chapter strip hangs from its tab, and the strip's scale.
    static constexpr float StripScale = 0.82f;
    static constexpr float ChapterSpacing = 390.0f;   // strip units between two chapters
    static constexpr float FirstChapterX = -556.0f;

    static SelectLevel& Build(cl::Node& canvas, UIManager& ui, SettingPanel& settings, WinLastPanel& winLast);
};
