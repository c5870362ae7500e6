#include "game/tutorials/director/Popup.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(Popup, "Popup") { t.Field("content", &Popup::content); }

void Popup::Start() {
    SetStatusPopup(false);
    canActive = false;
}

void Popup::SetStatusPopup(bool value) {
    if (engine::GameObject* c = content.Get(); c && c->ActiveSelf() != value) c->SetActive(value);
}

void Popup::TurnOffOverlay() {
    engine::GameObject* c = content.Get();
    if (canActive && c && c->ActiveSelf()) c->SetActive(false);
}
