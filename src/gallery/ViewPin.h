#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Clock.h"
#include "platform/Image.h"

namespace cl {
class Node;
}
class ScreenFlow;

// The picture gallery: nine pictures covered until the wisdom total reaches each one's threshold.
// Below the highest threshold it shows a redeemable quota counting down since a fixed moment; from
// it on, an exchange code and a full-size wallpaper, saved as a picture file when it is looked at.
// The level map opens it over itself (the screen manager shows this root, then InitData).
class ViewPin : public cl::Behaviour {
public:
    static constexpr int PictureCount = 9;
    static constexpr std::array<int, PictureCount> numNeed{400, 900, 2500, 5000, 10000, 15000, 20000, 25000, 30000};
    static constexpr std::array<int, PictureCount> StarNum{2, 3, 5, 7, 10, 15, 20, 25, 30};
    static constexpr int ExchangeFrom = 30000;
    static constexpr int QuotaTotal = 30000;
    static constexpr int QuotaPerDay = 88;
    static constexpr float BizhiTime = 2.0f;
    static constexpr float RevealTime = 1.0f;
    static constexpr const char* ReferenceMoment = "2021-12-08 08:08:08";
    static constexpr const char* Wallpaper = "bizhi";

    std::array<int, PictureCount> stateSui{};
    cl::LocalDateTime pauseT{};
    // What follows the exchange code: how to redeem it.
    std::string contactLine = "    Show this code to claim your own edition";
    // The random part of the exchange code shown last.
    int exchangeNumber = 0;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    std::array<cl::Node*, PictureCount> imageSui{};
    std::array<cl::Node*, PictureCount> textZhihuiNum{};
    std::array<cl::Node*, PictureCount> textStarNum{};
    std::array<cl::Node*, PictureCount> objPar{};
    cl::Node* textShow = nullptr;
    cl::Node* textShow1 = nullptr;
    cl::Node* textDuihuan = nullptr;
    cl::Node* textDuihuan1 = nullptr;
    cl::Node* imageBizhi = nullptr;
    cl::Node* btnClose = nullptr;
    cl::Node* btnClose2 = nullptr;
    cl::Node* btnSee = nullptr;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;

    void InitData();
    void ClickClose();
    void ClickSee();
    void HideBizhi();
    void HideImage();
    // Saves the wallpaper into the pictures folder (over two frames).
    void CaptureScreenshot(const std::string& name);

    // "yyyy-MM-dd HH:mm:ss" → a moment; false for text that is not one.
    static bool ParseMoment(const std::string& text, cl::LocalDateTime& out);
    // The quota left `days` whole days after the reference moment.
    static int QuotaAfter(int days);
    // The path of the last wallpaper save ("" before one, or where nothing could be written).
    const std::string& LastSaved() const { return lastSaved_; }

private:
    void CutImage();
    void CutImage2();
    int revealIndex_ = -1;
    std::string saveName_;
    std::string lastSaved_;
    cl::Image picture_;
};
