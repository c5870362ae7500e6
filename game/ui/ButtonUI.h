#pragma once
#include <functional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The button wrapper most screens use: an action bound to an engine button, followed by the
// click sound.
struct ButtonUI {
    GT_RECORD(ButtonUI)
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> textButton;
    engine::Ref<engine::Transform> transformButton;
    std::string idsound = "s-click";

    // Adds one listener: the action (when set), then the click sound. Listeners stay attached.
    void ClickButton(std::function<void()> action) const;
    void PlaySoundButton() const;
    void SetActiveBtn(bool active) const;
    void ChangeText(const std::string& text) const;
};

// A button with a new-item badge from the progress manager's badge tree.
struct ButtonNoti : ButtonUI {
public:
    using Super = ButtonUI;
    static const ::engine::TypeInfo& StaticType();

    std::string id;
    engine::Ref<engine::GameObject> Notification;
    engine::Ref<engine::Text> count;

    void ShowNotification(bool active) const;
    // Shown with the node's count when the tree says it is new; hidden otherwise.
    void CheckNoti() const;
};

// Shows a badge for `id` from the progress manager's tree: hidden for an unknown id or no tree.
void ShowBadge(const std::string& id, engine::GameObject* badge, engine::Text* countText);
