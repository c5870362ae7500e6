/*
 * Shows short floating notices from a pool of labels, and a message popup with a close button. A
 * notice event takes a free label, reserves and queues it, and starts a Drain routine, which plays
 * ShowSequence for the labels it takes from the queue. Awake makes the subscriptions and fills the
 * pool; OnDestroy removes the subscriptions. The sequence uses real-time waits and unscaled tweens
 * throughout.
 */
#include "game/ui/GenericNotificationUI.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/UIEvent.h"

GT_DEFINE_TYPE(GenericNotificationUI, "GenericNotificationUI") {
    t.Field("genericText", &GenericNotificationUI::genericText)
        .Field("messageObject", &GenericNotificationUI::messageObject)
        .Field("messageTxt", &GenericNotificationUI::messageTxt)
        .Field("closeButton", &GenericNotificationUI::closeButton);
}

namespace {
constexpr int kPoolSize = 5;
constexpr glm::vec2 kStart{0, -100};
constexpr glm::vec2 kEnd{0, 100};

engine::Tween Unscaled(engine::Tween t, engine::Object* target) {
    return t.SetEase(engine::Ease::Linear).SetUpdate(true).SetTarget(target);
}
}  // namespace

void GenericNotificationUI::Awake() {
    UIEvent::OnDropableNotif.Add(this, &GenericNotificationUI::OnDropableEvent);
    UIEvent::OnMessagePopup.Add(this, &GenericNotificationUI::OnMessagePopupCallback);
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener(this, [this] { OnMessagePopupClose(); });
    for (int i = 0; i < kPoolSize; ++i) MakeLabel();
}

void GenericNotificationUI::OnDestroy() {
    UIEvent::OnDropableNotif.Remove(this, &GenericNotificationUI::OnDropableEvent);
    UIEvent::OnMessagePopup.Remove(this, &GenericNotificationUI::OnMessagePopupCallback);
}

// Copies the template under the template's own parent and adds the copy to the pool, inactive so
// that GetText sees it as free. Null when there is no template or the copy has no Text;
// OnDropableEvent then drops the notice.
engine::Text* GenericNotificationUI::MakeLabel() {
    engine::Text* tmpl = genericText.Get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tmpl->GetGameObject(), tmpl->GetTransform().GetParent());
    engine::Text* label = copy ? copy->GetComponent<engine::Text>() : nullptr;
    if (!label) return nullptr;
    copy->SetActive(false);
    notifList.emplace_back(label);
    return label;
}

engine::Text* GenericNotificationUI::GetText() {
    for (const auto& ref : notifList) {
        engine::Text* label = ref.Get();
        if (!label || label->GetGameObject().ActiveInHierarchy()) continue;
        // A queued label is still inactive until its sequence starts, so the test above alone
        // would hand it out twice and the second text would replace the first.
        if (std::find(reserved_.begin(), reserved_.end(), ref) != reserved_.end()) continue;
        return label;
    }
    // All labels are in use: a sixth notice beside five pending ones gets a new label, which stays
    // in the pool for later.
    return MakeLabel();
}

void GenericNotificationUI::OnDropableEvent(const std::string& content) {
    engine::Text* label = GetText();
    if (!label) return;
    label->SetText(content);
    reserved_.emplace_back(label);
    queue.emplace_back(label);
    // Each event starts its own Drain on the shared queue, so notices raised close together can be
    // on screen at the same time.
    StartRoutine(Drain());
}

engine::Routine GenericNotificationUI::Drain() {
    co_await engine::WaitForFrame();
    while (!queue.empty()) {
        engine::Ref<engine::Text> label = queue.front();
        // Popped before the await, since other Drain routines use the same queue while this one
        // waits.
        queue.pop_front();
        if (label) co_await ShowSequence(label);
    }
}

engine::Routine GenericNotificationUI::ShowSequence(engine::Ref<engine::Text> label) {
    engine::RectTransform& rect = label->GetRectTransform();
    rect.SetAnchoredPosition(kStart);
    label->GetGameObject().SetActive(true);
    label->SetAlpha(0);
    co_await engine::WaitForSecondsRealtime(0.2f);
    // The label may have been destroyed during the wait, so it is tested again after each one.
    if (!label) co_return;
    engine::Text* text = label.Get();
    engine::RectTransform* r = &text->GetRectTransform();
    Unscaled(engine::Tween::To([label] { return label ? label->GetAlpha() : 0.0f; },
                               [label](float a) {
                                   if (label) label->SetAlpha(a);
                               },
                               1.0f, 0.2f),
             text);
    engine::Ref<engine::RectTransform> rectRef(r);
    Unscaled(engine::Tween::To([rectRef] { return rectRef ? rectRef->GetAnchoredPosition() : glm::vec2(0); },
                               [rectRef](glm::vec2 p) {
                                   if (rectRef) rectRef->SetAnchoredPosition(p);
                               },
                               kEnd, 2.0f),
             r);
    // The move covers 200 units in 2 s, so after this 1 s wait the label is near y = 0 when its
    // fade-out begins.
    co_await engine::WaitForSecondsRealtime(1.0f);
    // From here the label's active object alone keeps it out of GetText, until the fade-out ends
    // and hides it.
    std::erase(reserved_, label);
    if (!label) co_return;
    Unscaled(engine::Tween::To([label] { return label ? label->GetAlpha() : 0.0f; },
                               [label](float a) {
                                   if (label) label->SetAlpha(a);
                               },
                               0.0f, 0.2f),
             label.Get())
        .OnComplete([label] {
            // Hiding the object is what makes the label free for the next notice.
            if (label) label->GetGameObject().SetActive(false);
        });
}

void GenericNotificationUI::OnMessagePopupCallback(const std::string& text) {
    if (engine::GameObject* popup = messageObject.Get()) popup->SetActive(true);
    if (engine::Text* label = messageTxt.Get()) label->SetText(text);
}

void GenericNotificationUI::OnMessagePopupClose() {
    if (engine::GameObject* popup = messageObject.Get()) popup->SetActive(false);
}

std::vector<std::string> GenericNotificationUI::VisibleNotices() const {
    std::vector<std::string> out;
    // Listed in pool order, not in the order the notices came. A label counts from its activation,
    // even while still transparent.
    for (const auto& ref : notifList)
        if (ref && ref->GetGameObject().ActiveInHierarchy()) out.push_back(ref->GetText());
    return out;
}
