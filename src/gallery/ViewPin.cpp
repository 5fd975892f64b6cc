/*
 * Fills the gallery from the stored total each time InitData runs, choosing between the quota and
 * the exchange layout, then covering or uncovering each picture. Awake must have run first,
 * because the quota is counted from pauseT. The picture to reveal arrives through GameController's
 * pinIndexJh, which HideImage clears once the reveal is over. Saving the wallpaper runs in delayed
 * stages that hand the name and the pixels on through saveName_ and picture_.
 */
#include "gallery/ViewPin.h"

#include <algorithm>
#include <cstdio>

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "gallery/ScreenshotFile.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"
#include "kit/ScreenFlow.h"
#include "kit/Tools.h"

namespace {

void SetText(cl::Node* node, const std::string& text) {
    if (cl::Text* t = node ? node->GetText() : nullptr) t->SetText(text);
}

} // namespace

void ViewPin::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("ViewPin");
    for (int i = 0; i < PictureCount; ++i) {
        const std::string at = std::string("[").append(std::to_string(i)).append("]");
        check.Need(imageSui[static_cast<std::size_t>(i)], "imageSui" + at);
        check.Need(textZhihuiNum[static_cast<std::size_t>(i)], "textZhihuiNum" + at);
        check.Need(textStarNum[static_cast<std::size_t>(i)], "textStarNum" + at);
        check.Need(objPar[static_cast<std::size_t>(i)], "objPar" + at);
    }
    const std::pair<const void*, const char*> refs[] = {
        {screens, "screens"},     {textShow, "textShow"},   {textShow1, "textShow1"}, {textDuihuan, "textDuihuan"}, {textDuihuan1, "textDuihuan1"},
        {imageBizhi, "imageBizhi"}, {btnClose, "btnClose"}, {btnClose2, "btnClose2"},   {btnSee, "btnSee"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
}

bool ViewPin::ParseMoment(const std::string& text, cl::LocalDateTime& out) {
    cl::LocalDateTime t;
    char tail = 0;
    // The seventh conversion catches trailing text: exactly six means that the string ended after
    // the seconds. The result is copied to out only after the range checks, so a failed parse
    // leaves the caller's moment as it was.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    out = t;
    return true;
}

// After 100 days 30000 - 8800 leaves 21200; after 340 days 80 are left, and from day 341 on the
// floor holds it at 0.
int ViewPin::QuotaAfter(int days) { return std::max(0, QuotaTotal - QuotaPerDay * days); }

void ViewPin::Awake() { ParseMoment(ReferenceMoment, pauseT); }

void ViewPin::InitData() {
    LocalData& ld = LocalData::GetInstance();
    const int z = ld.GetZhihuiNum();
    // 1.
    for (cl::Node* b : {btnClose, btnClose2, btnSee}) b->SetActive(true);
    // ExchangeFrom equals the last entry of numNeed, so this layout appears only when all nine
    // pictures are uncovered.
    if (z >= ExchangeFrom) {
        // 2. The exchange layout.
        btnClose->SetActive(false);
        textShow->SetActive(false);
        textShow1->SetActive(false);
        textDuihuan->SetActive(true);
        textDuihuan1->SetActive(true);
        // Eight zeros mean that no day has been kept yet. 2027:01:02 becomes 20270102 and is saved
        // at once, so later openings reuse it.
        if (ld.strDuihuanData == "00000000") {
            // The day the total was first seen, year month day run together, kept for good.
            const std::string date = GetServices().clock->Now().DateText();   // yyyy:MM:dd
            std::string digits;
            for (char c : date)
                if (c != ':') digits += c;
            ld.strDuihuanData = digits;
            ld.SaveLocalData();
        }
        // Drawn anew on each InitData and not saved, unlike the date beside it.
        exchangeNumber = GetServices().random->Range(1000, 9999);
        // The parts are joined without separators: 1234, day 20270102 and total 30500 read
        // 12342027010230500.
        SetText(textDuihuan, "Exchange code:TOKA-" + std::to_string(exchangeNumber) + ld.strDuihuanData +
                                 std::to_string(z) + contactLine);
    } else {
        // 3. The quota layout.
        btnSee->SetActive(false);
        btnClose2->SetActive(false);
        textShow->SetActive(true);
        textShow1->SetActive(true);
        textDuihuan->SetActive(false);
        textDuihuan1->SetActive(false);
        const int days = GetServices().clock->Now().WholeDaysBetween(pauseT);
        SetText(textShow, "Exclusive edition - Redeemable quota:" + std::to_string(QuotaAfter(days)) + "/30000");
    }
    // 4.
    for (int i = 0; i < PictureCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Reaching the threshold is enough: a total of 2500 uncovers the first three pictures.
        // State 0 is covered, 1 uncovered.
        stateSui[k] = z < numNeed[k] ? 0 : 1;
        imageSui[k]->SetActive(stateSui[k] == 0);
        SetText(textZhihuiNum[k], std::to_string(numNeed[k]));
        SetText(textStarNum[k], std::string("X").append(std::to_string(StarNum[k])));
        objPar[k]->SetActive(false);
    }
    // 5. A picture just unlocked is revealed under its effect.
    const int just = GameController::GetInstance().pinIndexJh;
    // A negative index means that there is nothing to reveal, and one past the last picture is
    // ignored too.
    if (just >= 0 && just < PictureCount) {
        const std::size_t k = static_cast<std::size_t>(just);
        // The loop above has just removed this cover, so it is put back for HideImage to take away
        // after RevealTime.
        imageSui[k]->SetActive(true);
        objPar[k]->SetActive(true);
        Tools::PlayParticleSystem(objPar[k]);
        revealIndex_ = just;
        // A timer left from an earlier opening would cut the new reveal short.
        CancelInvoke("HideImage");
        Invoke("HideImage", RevealTime, [this] { HideImage(); });
    }
}

void ViewPin::HideImage() {
    if (revealIndex_ >= 0 && revealIndex_ < PictureCount) imageSui[static_cast<std::size_t>(revealIndex_)]->SetActive(false);
    revealIndex_ = -1;
    // Left set, the index would replay the same reveal at the next InitData.
    GameController::GetInstance().pinIndexJh = -1;
}

void ViewPin::ClickClose() {
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    screens->ShowOrHideView(GetNode(), false);
}

void ViewPin::ClickSee() {
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    imageBizhi->SetActive(true);
    // Another click restarts the two seconds, so the earlier timer can't hide the wallpaper early.
    CancelInvoke("HideBizhi");
    Invoke("HideBizhi", BizhiTime, [this] { HideBizhi(); });
    CaptureScreenshot("");
}

void ViewPin::HideBizhi() { imageBizhi->SetActive(false); }

void ViewPin::CaptureScreenshot(const std::string& name) {
    // Every picture is named by the moment it is saved, whatever name is asked for.
    (void)name;
    // The name is fixed at the request, before the delayed stages run. A further request before
    // the file is written replaces it.
    saveName_ = ScreenshotFile::GetCurTime(GetServices().clock->Now());
    Invoke("CutImage", 0.0f, [this] { CutImage(); });
}

void ViewPin::CutImage() {
    // The wallpaper's pixels now; the file on the next frame.
    picture_ = cl::Image{};
    // A failed read ends the chain here, so no file is written and lastSaved_ keeps its value.
    if (!GetServices().resources || !GetServices().resources->ReadPicture(Wallpaper, picture_)) return;
    Invoke("CutImage2", 0.0f, [this] { CutImage2(); });
}

void ViewPin::CutImage2() {
    // lastSaved_ changes only on success; after a failed write it still holds the path of the
    // earlier save.
    if (ScreenshotFile::Save(GetServices(), picture_, saveName_) == ScreenshotFile::Result::Saved)
        lastSaved_ = ScreenshotFile::PathOf(GetServices(), saveName_);
    // The pixels are dropped whether or not the write succeeded.
    picture_ = cl::Image{};
}
