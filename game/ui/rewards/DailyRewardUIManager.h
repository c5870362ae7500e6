/*
 * Data goes in one way and clicks come out the other: the caller fills plain DailyRewardData
 * records and passes them to SetRewardData, while ClaimEvt and WatchRewardAndClaimEvt carry no
 * arguments, so a listener has to know for itself which day is meant. The per-day views are
 * records of references to scene objects, and a Profile pairs the sprite and colour that
 * SetBackground takes. IsOpen is what the frame trace reads to name the board as the current
 * screen.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/ClaimPopupResultUI.h"
#include "game/ui/UIElement.h"

// The daily-reward board: a button per day and one for the last, special day, a claim button
// and a watch-and-claim button. It shows what the context hands it and raises an event per
// button; the context counts and pays. Stops game time while open.
class DailyRewardUIManager : public UIElement {
    GT_TYPE(DailyRewardUIManager, UIElement)
public:
    // One value for the three states, so a day cannot be claimed and claimable at once.
    // DailyRewardData starts as UNCLAIMABLE, so a record whose status was not filled in does not
    // read as claimable.
    enum class ClaimStatus : int { CLAIMED = 0, CLAIMABLE = 1, UNCLAIMABLE = 2 };
    struct DailyRewardData {
        std::string ItemName;
        std::string ItemIcon;
        ClaimStatus Status = ClaimStatus::UNCLAIMABLE;
        int quantity = 0;
        bool isSpecial = false;
    };
    struct DailyRewardButton {
        GT_RECORD(DailyRewardButton)
    public:
        engine::Ref<engine::Image> TitleImg;
        engine::Ref<engine::Image> BackgroundIcon;
        engine::Ref<engine::Text> DayText;
        engine::Ref<engine::Text> ItemNameText;
        engine::Ref<engine::Image> ItemIcon;
        engine::Ref<engine::Image> Background;
        engine::Ref<engine::GameObject> claimableSign;
        engine::Ref<engine::GameObject> claimedSign;
        engine::Ref<engine::Text> QuantityText;

        // Takes a loaded sprite, whereas DailyRewardData names its icon by string, so the string
        // has to be resolved before this call. The setters are const because they act on the
        // referenced widgets and leave the references alone.
        void SetData(const std::string& date, const std::string& name, std::shared_ptr<engine::Sprite> icon,
                     ClaimStatus claimStatus, int quantity) const;
        void SetClaimable(bool on) const;
        void SetActive(bool on) const;
        void SetBackground(std::shared_ptr<engine::Sprite> sprite, const engine::Color& color) const;
    };
    struct Profile {
        GT_RECORD(Profile)
    public:
        engine::Color ProfileColor;
        std::shared_ptr<engine::Sprite> ProfileBackground;
    };

    std::vector<DailyRewardButton> dailyRewardButtons;
    DailyRewardButton specialRewardButton;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> watchRewardAndClaimBtn;
    engine::Ref<engine::GameObject> CanvasBoard;
    Profile specialProfile;
    Profile normalProfile;
    engine::Ref<ClaimPopupResultUI> claimUI;
    engine::Event<> ClaimEvt;
    engine::Event<> WatchRewardAndClaimEvt;

    void Init() override;
    void Open() override;
    void Close() override;
    bool IsOpen() const { return open_; }
    // The vector holds the normal days; the loose arguments describe one more reward, with the
    // same five values as a DailyRewardData.
    void SetRewardData(const std::vector<DailyRewardData>& normalRewards, const std::string& name,
                       const std::string& icon, ClaimStatus status, int quantity, bool isSpecial);
    void ShowClaimData(std::vector<ClaimPopupResultUI::ClaimDataMessage> messages);
    void ShowRewarded(bool on);

protected:
    // Init is public too, so it may already have run by the time Start calls it and has to bear a
    // second call.
    void Start() override { Init(); }

private:
    bool initialized_ = false;
    bool open_ = false;
};
