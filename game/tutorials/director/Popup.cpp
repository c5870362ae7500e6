#include "game/tutorials/director/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

GT_DEFINE_TYPE(Popup, "Popup") { t.Field("content", &Popup::content).Field("closeButton", &Popup::closeButton); }

// Hidden on waking, not on starting: a skip run from another object's start may already have
// shown it.
void Popup::Awake() {
    SetStatusPopup(false);
    canActive = false;
}

void Popup::Start() {
    if (engine::Button* close = closeButton.Get()) close->onClick.AddListener(this, [this] { TurnOffOverlay(); });
}

void Popup::SetStatusPopup(bool value) {
    if (engine::GameObject* c = content.Get(); c && c->ActiveSelf() != value) c->SetActive(value);
}

void Popup::TurnOffOverlay() {
    engine::GameObject* c = content.Get();
    if (canActive && c && c->ActiveSelf()) c->SetActive(false);
}
