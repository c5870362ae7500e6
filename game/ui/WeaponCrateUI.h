#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The weapon crate's popup: pauses the game and offers two rewards, one claimed at once and one
// for a rewarded ad; a claim swaps the rows for the claim result popup. The crate pays.
class WeaponCrateUI : public UIElement {
    GT_TYPE(WeaponCrateUI, UIElement)
public:
    // One row's content; an empty Name means no such reward.
    struct VisualRewardData {
        std::string Name;
        std::shared_ptr<engine::Sprite> sprite;
        int32_t Quantity = 0;
    };
    // One row on screen.
    struct RewardUI {
        GT_RECORD(RewardUI)
    public:
        engine::Ref<engine::GameObject> mainObject;
        engine::Ref<engine::Text> itemNameText;
        engine::Ref<engine::Image> itemIcon;
        engine::Ref<engine::Button> ClaimButton;

        void SetActive(bool active) const;
        void SetData(const std::string& name, std::shared_ptr<engine::Sprite> sprite, int quantity) const;
        void Init(engine::Component* owner, std::function<void()> action) const;
    };

    RewardUI interReward;
    RewardUI rewardedReward;
    engine::Ref<engine::GameObject> canvasObject;
    engine::Ref<ClaimPopupResultUI> popupResultUI;
    engine::Event<> OnClickInterRewardEvt;
    engine::Event<> OnClickRewardAdRewardEvt;

    void Init() override;
    void LoadData(const VisualRewardData& interRewardData, const VisualRewardData& rewardedRewardData);
    void Open() override;
    void Close() override;
    void ShowResult(std::vector<ClaimPopupResultUI::ClaimDataMessage> messages,
                    ClaimPopupResultUI::ActiveCallback OnActiveCallback);

protected:
    void Start() override { Init(); }

private:
    bool initialized_ = false;
};
