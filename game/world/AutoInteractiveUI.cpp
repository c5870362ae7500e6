/*
 * Carries a yes or no from a button back to whoever asked. A request arrives through
 * UIEvent::OnAutoInteract; the context stores its callback and shows the view. A button press then
 * runs through Answer and InteractEvt to InteractCallback, which frees the context and passes the
 * answer on.
 */
#include "game/world/AutoInteractiveUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/UIEvent.h"

GT_DEFINE_TYPE(AutoInteractiveUI, "AutoInteractiveUI") {
    t.Field("AcceptBtn", &AutoInteractiveUI::AcceptBtn).Field("CloseBtn", &AutoInteractiveUI::CloseBtn);
}

GT_DEFINE_TYPE(AutoInteractiveContext, "AutoInteractiveContext") {
    t.Field("autoInteractive", &AutoInteractiveContext::autoInteractive);
}

// The context's Start calls this, so binding the buttons does not depend on the view being active.
// A missing button is skipped.
void AutoInteractiveUI::Init() {
    if (engine::Button* accept = AcceptBtn.Get()) accept->onClick.AddListener(this, [this] { Answer(true); });
    if (engine::Button* close = CloseBtn.Get()) close->onClick.AddListener(this, [this] { Answer(false); });
}

void AutoInteractiveUI::Answer(bool accepted) {
    InteractEvt(accepted);
    GetGameObject().SetActive(false);
}

void AutoInteractiveContext::Start() {
    UIEvent::OnAutoInteract.Add(this, &AutoInteractiveContext::AutoInteractCallback);
    AutoInteractiveUI* view = autoInteractive.Get();
    if (!view) {
        GT_CLOG_ERROR("no popup view: walk-in triggers that ask first get no answer");
        return;
    }
    view->InteractEvt.Add(this, &AutoInteractiveContext::InteractCallback);
    view->Init();
}

void AutoInteractiveContext::OnDestroy() {
    UIEvent::OnAutoInteract.Remove(this, &AutoInteractiveContext::AutoInteractCallback);
    if (AutoInteractiveUI* view = autoInteractive.Get())
        view->InteractEvt.Remove(this, &AutoInteractiveContext::InteractCallback);
}

void AutoInteractiveContext::AutoInteractCallback(std::function<void(bool)> callback) {
    // Returning before the assignment keeps the callback of the request that is still waiting.
    if (OnActive) return;
    OnInteractCallback = std::move(callback);
    OnActive = true;
    if (AutoInteractiveUI* view = autoInteractive.Get()) view->GetGameObject().SetActive(true);
}

void AutoInteractiveContext::InteractCallback(bool active) {
    // Taken out, with the state reset, before it is called: the callback may raise a new request,
    // which has to find the context free.
    std::function<void(bool)> callback = std::move(OnInteractCallback);
    // A moved-from std::function is not guaranteed to be empty, hence the explicit null.
    OnInteractCallback = nullptr;
    OnActive = false;
    if (AutoInteractiveUI* view = autoInteractive.Get()) view->GetGameObject().SetActive(false);
    if (callback) callback(active);
}
