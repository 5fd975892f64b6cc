#pragma once
#include <array>
#include <functional>
#include <span>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class ClipPlayer;
class Node;
}
class HomeItem;
class HomeItemDown;
class HomePan;
class UIManager;

// The king's animation states; each plays one clip on the king.
enum class AniKingState { ShuiJiao = 0, XianZhi = 1, JinShi = 2, BaoFu = 3, XiuKui = 4, KeShui = 5 };

// The home: the king fed with stars (dragged one at a time from the pan, or ten at once), the
// items he drops into ten slots around him and their collection into the seven item counts. The
// fed-star total sets the king's level, which widens the range of items that can drop. The level
// map opens it (the map hidden, this root shown, then InitData); the back button gives the map
// back. While it is open the screen step stays the map's.
class ViewHome : public cl::Behaviour {
public:
    static constexpr int SlotCount = 10;
    static constexpr int ItemCount = 7;
    static constexpr int HeapCount = 8;
    static constexpr int MaxKingLevel = 4;
    static constexpr float BarLength = 600.0f;
    static constexpr int WakeHour = 7;            // the king sleeps from midnight until 07:00
    static constexpr float EatRest = 5.1f;        // a feeding keeps the home busy this long
    static constexpr float ItemSoundDelay = 1.7f;
    static constexpr float FirstDrop = 3.0f;      // single feed: the item comes out
    static constexpr float SecondDrop = 3.7f;
    static constexpr float TenFlight = 1.4f;      // the ten stars fly to the king
    static constexpr float TenFirstDrop = 2.5f;   // ten-feed: the first item, then one every TenDropStep
    static constexpr float TenDropStep = 0.2f;
    static constexpr float CollectGuideDelay = 1.5f;
    static constexpr float ItemInfoTime = 3.0f;
    static constexpr float LevelBoxTime = 3.0f;
    static constexpr float HandFlight = 1.48f;
    static constexpr float HandRepeat = 3.0f;
    // The drag guide's fingertip goes from the stars in the pan to the king's belly.
    static constexpr cl::Vec3 HandFromPan{0.0f, 20.0f, 0.0f};
    static constexpr cl::Vec3 HandToKing{0.0f, -80.0f, 0.0f};
    static constexpr int WinHelpItem = 1;

    static const std::array<std::string, ItemCount> itemInfo;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* screens = nullptr;
    HomePan* pan = nullptr;
    cl::Node* king = nullptr;
    cl::ClipPlayer* aniKing = nullptr;
    cl::Node* objEat = nullptr;             // the eating effect ("outuchuxian")
    cl::ClipPlayer* aniEat = nullptr;
    cl::Node* parEat = nullptr;             // its particles
    cl::Node* parLevelUp = nullptr;
    cl::Node* imgTen = nullptr;             // the ten stars flying to the king
    cl::Node* itemDownArea = nullptr;       // holds the dropped items
    cl::Node* bar = nullptr;                // the king-level progress bar
    cl::Node* textLevel = nullptr;
    cl::Node* textLevelNext = nullptr;
    cl::Node* textLevelName = nullptr;
    cl::Node* textZhihui = nullptr;
    cl::Node* textStar = nullptr;
    cl::Node* textATP = nullptr;            // kept by the screen manager's energy tick too
    cl::Node* textATPTime = nullptr;
    cl::Node* objItemInfo = nullptr;        // the item description box
    cl::ClipPlayer* aniItemInfo = nullptr;
    cl::Node* textItemInfo = nullptr;
    cl::ClipPlayer* aniItemInfoText = nullptr;
    cl::Node* btnBack = nullptr;
    cl::Node* btnLevel = nullptr;
    cl::Node* btnLevelNext = nullptr;
    cl::Node* btnAD = nullptr;
    cl::Node* btnStarAD = nullptr;
    cl::Node* btnTen = nullptr;
    cl::Node* objGuid = nullptr;            // the guides' frame, holding the hand
    cl::Node* objHand = nullptr;
    cl::ClipPlayer* aniHand = nullptr;
    cl::Node* textGuid = nullptr;
    cl::ClipPlayer* aniGuidText = nullptr;
    std::array<HomeItem*, ItemCount> items{};
    std::array<cl::Node*, HeapCount> imgStarArr{};
    std::array<cl::Node*, MaxKingLevel> objTips{};      // what the current king level gives
    std::array<cl::Node*, MaxKingLevel - 1> objTipsNext{};  // what the next level adds
    // Makes one dropped item (its node tree and behaviour) as the last child of the drop area.
    std::function<HomeItemDown&(cl::Node& parent)> itemDownTemplate;

    // --- state ---
    int levelKing = 1;
    bool isCanEat = true;
    int typeTu = 0;                        // 1: the next drop is a ten-feed's
    int numFrontTen = 0;
    std::array<int, SlotCount> createIndex{};
    int curIndex = 0;
    int _index0 = -1;
    int _index1 = -1;
    int _id = 0;
    bool isClick0 = true;
    bool isClick1 = true;
    float timeShowItemInfo = 0.0f;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    void InitData();
    void EatStar();
    void ItemFlyAll();
    void AddItem(int _id);
    void ShowItemInfo(int _index);
    void HideGuid0();
    void HideGuid1();
    // The item the collect guide points at while it shows (the key focus goes there), or null.
    cl::Node* GuidedButton() const;
    // The reward of the star advert (tag "6").
    void SuccessClickStarAD();

    void ClickBack();
    void Clickback2();
    void ClickLevel();
    void ClickLevelNext();
    void Hide00();
    void Hide11();
    void ClickAD();
    void ClickStarAD();
    void ClickTen();
    void HideStarImage();

    void InitKingAni();
    void InitKingLevel();
    void RefrushATPImg();
    void RefreshStarText();
    void PlayKing(AniKingState state);
    // The energy label after a change made on this screen.
    void RefreshEnergyText();

    // --- the rules, as pure functions ---
    static int KingLevelOf(int starEatNum);
    // Progress P of the king's level bar (before clamping to 0 … BarLength).
    static float KingProgressOf(int starEatNum);
    // The star heap picture for a star balance; −1 for none.
    static int HeapPictureOf(int starNum);
    static AniKingState RestingStateAt(int hour);
    static const char* KingClip(AniKingState state);

private:
    void StartTuData();
    void CreateTen();
    void Create1();
    void Create2();
    void CreateItemDown(int id, int index, int type);
    int DrawItemId();
    void Desine();
    void SetEat();
    void ShowCaihong();
    void Reset();
    void RefreshItemLabels();
    void ShowLevelBox(std::span<cl::Node* const> boxes, int index);
    void HideGuides();
    void ShowTip(const std::string& text);
    cl::Vec3 LocalInArea(const cl::Node& node) const;
    // Where the hand goes so that its fingertip touches a local point.
    cl::Vec3 HandAt(cl::Vec3 tip) const;
    // The drag guide has just ended: the feeding it led to is the player's first.
    bool guidedFeed_ = false;
    // The dropped item the collect guide points at.
    cl::NodeRef collectGuided_;
};
