#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// The daily board's panel over the map: the day and its chapter, the streak, and either the
// board being made, the invitation to play, or the day's counted result with the line to share
// and its copy button. It shows what the daily challenge hands it; its buttons call back.
class DailyPanel : public cl::Behaviour {
public:
    enum class Stage { Making, Ready, Played };
    struct View {
        std::string day;        // "2027-01-02 · Chapter 8"
        int streak = 0;
        Stage stage = Stage::Making;
        std::string result;     // the counted play: "Perfect clear · 7 taps · 41 s"
        std::string stars;      // stars the last run paid ("+5"), or ""
        std::string share;      // the line to share
        std::string note;       // a line under the result or the invitation
        bool operator==(const View&) const = default;
    };

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    cl::Node* body = nullptr;        // the card and what is on it (pops in)
    cl::Node* textDay = nullptr;
    cl::Node* textStreak = nullptr;
    cl::Node* making = nullptr;      // the spinner and its words
    cl::Node* ready = nullptr;       // the invitation
    cl::Node* played = nullptr;      // the result, the share line and the copy button
    cl::Node* textResult = nullptr;
    cl::Node* textStars = nullptr;   // on the star badge, hidden with it when ""
    cl::Node* starBadge = nullptr;
    cl::Node* textShare = nullptr;
    cl::Node* textNote = nullptr;
    cl::Node* btnPlay = nullptr;     // "Play", or "Play again" once the day's play counted
    cl::Node* btnPlayCaption = nullptr;
    cl::Node* btnCopy = nullptr;
    cl::Node* textCopied = nullptr;  // "Copied" for a moment after a copy

    static constexpr float PopTime = 0.2f;
    // The buttons' row, and the play button's place beside the copy button once the day is played.
    static constexpr float ButtonsY = -252.0f;
    static constexpr float PlayBesideX = 124.0f;
    static constexpr float CopiedTime = 1.5f;

    void CheckWiring(cl::WiringCheck& check) const override;

    void Open();
    void Close();
    bool IsOpen() const;
    // Shows a view (only what changed is laid out again).
    void Show(const View& view);
    const View& Shown() const { return shown_; }
    // The copy was made: "Copied" shows for a moment.
    void ShowCopied();
    void HideCopied();

private:
    View shown_;
    bool first_ = true;
};
