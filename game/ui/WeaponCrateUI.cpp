/*
 * Shows two reward rows while game time is stopped and passes a claim on as an event, leaving the
 * payment to the subscriber. Open stops time and Close starts it again. ShowResult swaps the rows
 * for the result popup but keeps time stopped, so a Close still has to follow. Init attaches the
 * buttons once, from Start or Open, whichever comes first.
 */
#include "game/ui/WeaponCrateUI.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/services/IAds.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(WeaponCrateUI::RewardUI, "WeaponCrateUI.RewardUI") {
    t.Field("mainObject", &WeaponCrateUI::RewardUI::mainObject)
        .Field("itemNameText", &WeaponCrateUI::RewardUI::itemNameText)
        .Field("itemIcon", &WeaponCrateUI::RewardUI::itemIcon)
        .Field("ClaimButton", &WeaponCrateUI::RewardUI::ClaimButton);
}

GT_DEFINE_TYPE(WeaponCrateUI, "WeaponCrateUI") {
    t.Field("interReward", &WeaponCrateUI::interReward)
        .Field("rewardedReward", &WeaponCrateUI::rewardedReward)
        .Field("canvasObject", &WeaponCrateUI::canvasObject)
        .Field("popupResultUI", &WeaponCrateUI::popupResultUI);
}

void WeaponCrateUI::RewardUI::SetActive(bool active) const {
    if (engine::GameObject* row = mainObject.Get()) row->SetActive(active);
}

void WeaponCrateUI::RewardUI::SetData(const std::string& name, std::shared_ptr<engine::Sprite> sprite, int) const {
    if (engine::Text* label = itemNameText.Get()) label->text = name;
    if (engine::Image* icon = itemIcon.Get()) {
        icon->sprite = std::move(sprite);
        // Keeps the sprite's proportions, so icons of different shapes are not stretched to the
        // frame.
        icon->preserveAspect = true;
    }
}

void WeaponCrateUI::RewardUI::Init(engine::Component* owner, std::function<void()> action) const {
    if (engine::Button* button = ClaimButton.Get()) button->onClick.AddListener(owner, std::move(action));
}

void WeaponCrateUI::Init() {
    if (initialized_) return;
    initialized_ = true;
    IAds* ads = ThirdPartyPlugin::Ads();
    // Starting state only: LoadData later shows or hides this row by its reward's name alone.
    rewardedReward.SetActive(ads && ads->IsRewardedAdReady());
    // Raised at click time, so the click reaches whoever is subscribed then: the crate being
    // opened, not the subscribers of the moment the popup first started.
    interReward.Init(this, [this] { OnClickInterRewardEvt.Raise(); });
    rewardedReward.Init(this, [this] { OnClickRewardAdRewardEvt.Raise(); });
}

void WeaponCrateUI::LoadData(const VisualRewardData& interRewardData, const VisualRewardData& rewardedRewardData) {
    // The pairs hold pointers, so the calls reach the member rows themselves. With a named first
    // reward and an empty second name, only the first row shows.
    for (auto [row, data] : {std::pair{&interReward, &interRewardData}, std::pair{&rewardedReward, &rewardedRewardData}}) {
        if (data->Name.empty()) {
            row->SetActive(false);
            continue;
        }
        row->SetActive(true);
        row->SetData(data->Name, data->sprite, data->Quantity);
    }
}

void WeaponCrateUI::Open() {
    // Open may come before Start, and the buttons must work by then; the later Start finds the
    // flag set.
    Init();
    UIElement::Open();
    if (engine::GameObject* panel = canvasObject.Get()) {
        // ShowResult hides the panel, so opening the popup again has to turn it back on.
        panel->SetActive(true);
        engine::Transform& t = panel->GetTransform();
        // Starts at nothing so the panel grows in: linear over 0.3 s, it is at half size after
        // 0.15 s.
        t.SetLocalScale(glm::vec3(0));
        engine::Ref<engine::GameObject> ref(panel);
        // Runs on unscaled time, since the time scale drops to 0 below and a scaled tween would
        // leave the panel at size 0. The callbacks check the reference because the panel may go
        // before the tween ends.
        engine::Tween::To([ref] { return ref ? ref->GetTransform().GetLocalScale() : glm::vec3(1); },
                          [ref](glm::vec3 s) {
                              if (ref) ref->GetTransform().SetLocalScale(s);
                          },
                          glm::vec3(1), 0.3f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .SetTarget(panel);
    }
    GetGameObject().SetActive(true);
    engine::Time::SetTimeScale(0);
}

void WeaponCrateUI::Close() {
    UIElement::Close();
    GetGameObject().SetActive(false);
    engine::Time::SetTimeScale(1);
}

void WeaponCrateUI::ShowResult(std::vector<ClaimPopupResultUI::ClaimDataMessage> messages,
                               ClaimPopupResultUI::ActiveCallback OnActiveCallback) {
    ClaimPopupResultUI* popup = popupResultUI.Get();
    if (!popup) {
        // Nothing could close a paused game later: close now.
        GT_CLOG_ERROR("no claim popup: the reward is paid but not shown, closing");
        Close();
        return;
    }
    popup->GetGameObject().SetActive(true);
    // Hides only the rows' panel; this component's own object stays active and the game stays
    // paused behind the result.
    if (engine::GameObject* panel = canvasObject.Get()) panel->SetActive(false);
    popup->ShowClaimData(std::move(messages), std::move(OnActiveCallback));
}
