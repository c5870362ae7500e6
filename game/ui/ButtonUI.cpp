/*
 * Binds actions and click sounds to engine buttons and drives new-item badges. ClickButton gives
 * the engine button a listener, while the badge side asks the progress manager for a state and a
 * count. References and singletons are looked up at each call, and a missing widget just skips its
 * own step.
 */
#include "game/ui/ButtonUI.h"

#include "game/framework/profile/ProgressManager.h"
#include "game/framework/audio/SoundManager.h"

GT_DEFINE_TYPE(ButtonUI, "ButtonUI") {
    t.Field("button", &ButtonUI::button)
        .Field("textButton", &ButtonUI::textButton)
        .Field("transformButton", &ButtonUI::transformButton)
        .Field("idsound", &ButtonUI::idsound);
}

GT_DEFINE_TYPE(ButtonNoti, "ButtonNoti") {
    t.Field("id", &ButtonNoti::id)
        .Field("Notification", &ButtonNoti::Notification)
        .Field("count", &ButtonNoti::count);
}

void ButtonUI::ClickButton(std::function<void()> action) const {
    engine::Button* b = button.Get();
    if (!b) return;
    // The id is copied into the listener, so the lambda needs nothing from this record when the
    // click comes, and a later change to idsound does not reach listeners already added.
    const std::string sound = idsound;
    // The sound after the action: an action that hides the button's own screen still clicks.
    b->onClick.AddListener(b, [action = std::move(action), sound] {
        if (action) action();
        if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(sound, 1, 0, 20, nullptr, 1);
    });
}

void ButtonUI::PlaySoundButton() const {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(idsound, 1, 0, 20, nullptr, 1);
}

void ButtonUI::SetActiveBtn(bool active) const {
    if (engine::Transform* t = transformButton.Get()) t->GetGameObject().SetActive(active);
}

void ButtonUI::ChangeText(const std::string& text) const {
    if (engine::Text* label = textButton.Get()) label->SetText(text);
}

void ButtonNoti::ShowNotification(bool active) const {
    if (engine::GameObject* badge = Notification.Get()) badge->SetActive(active);
}

void ButtonNoti::CheckNoti() const {
    ShowBadge(id, Notification.Get(), count.Get());
}

void ShowBadge(const std::string& id, engine::GameObject* badge, engine::Text* countText) {
    ProgressManager* progress = ProgressManager::Instance();
    int n = 0;
    // Without a progress manager this is false and the badge is hidden. The text is written only
    // for a new item, so a hidden badge keeps its old number.
    const bool isNew = progress && progress->PlayerNotification().GetStateNotification(id, n);
    if (badge) badge->SetActive(isNew);
    if (isNew && countText) countText->SetText(std::to_string(n));
}
