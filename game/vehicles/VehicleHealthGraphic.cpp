/*
 * Shows a vehicle's damage by listening to its VehicleHealth. Hits switch smoke on or off, death
 * swaps the intact models for the wreck and plays fire and explosion, and a reset reverses both.
 * Effects are borrowed from FXVisualManager at first need and then kept for reuse. HostTransform
 * moves the subscriptions when the graphic gets a different health.
 */
#include "game/vehicles/VehicleHealthGraphic.h"

#include "engine/cinema/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/FXVisual.h"
#include "game/characters/FXVisualManager.h"
#include "game/vehicles/VehicleHealth.h"

GT_DEFINE_TYPE(VehicleHealthGraphic, "VehicleHealthGraphic") {
    t.Field("graphics", &VehicleHealthGraphic::graphics)
        .Field("CorpseGraphic", &VehicleHealthGraphic::CorpseGraphic)
        .Field("smokefxId", &VehicleHealthGraphic::smokefxId)
        .Field("explosionfxId", &VehicleHealthGraphic::explosionfxId)
        .Field("firefxId", &VehicleHealthGraphic::firefxId);
}

void VehicleHealthGraphic::Start() {
    // The search starts at the parent, so a health further up is preferred to one on this object.
    if (engine::Transform* parent = GetTransform().GetParent())
        vehicleHealth = parent->GetGameObject().GetComponentInParent<VehicleHealth>(true);
    if (!vehicleHealth) vehicleHealth = GetComponent<VehicleHealth>();
    Subscribe(vehicleHealth.Get());
    source = GetComponent<engine::ImpulseSource>();
}

void VehicleHealthGraphic::Subscribe(VehicleHealth* h) {
    if (!h) return;
    h->OnDeathEvt().Add(this, &VehicleHealthGraphic::OnDeath);
    h->OnReset().Add(this, &VehicleHealthGraphic::OnResetHandler);
    h->HitEvent.Add(this, &VehicleHealthGraphic::OnHit);
}

void VehicleHealthGraphic::Unsubscribe(VehicleHealth* h) {
    if (!h) return;
    h->OnDeathEvt().Remove(this, &VehicleHealthGraphic::OnDeath);
    h->OnReset().Remove(this, &VehicleHealthGraphic::OnResetHandler);
    h->HitEvent.Remove(this, &VehicleHealthGraphic::OnHit);
}

void VehicleHealthGraphic::HostTransform(VehicleHealth* newHealth) {
    // The old health is dropped first, so its hits no longer drive this graphic. Passing the same
    // health again also leaves just one subscription.
    Unsubscribe(vehicleHealth.Get());
    vehicleHealth = newHealth;
    Subscribe(newHealth);
}

FXVisual* VehicleHealthGraphic::TakeEffect(const std::string& id) {
    FXVisualManager* manager = FXVisualManager::Instance();
    FXVisual* fx = nullptr;
    if (!manager || !manager->GetAvailableInstance(id, fx) || !fx) {
        GT_LOG_WARNING("VehicleHealthGraphic on " << GetGameObject().GetName() << ": no effect \"" << id
                                                  << "\"");
        // The caller's reference stays empty after a failure, so the next hit or death tries
        // again.
        return nullptr;
    }
    fx->GetTransform().SetParent(&GetTransform(), false);
    fx->GetTransform().SetLocalPosition(glm::vec3(0));
    return fx;
}

void VehicleHealthGraphic::OnHit(float, float currentHealth) {
    if (!smokeFx) smokeFx = TakeEffect(smokefxId);
    FXVisual* smoke = smokeFx.Get();
    VehicleHealth* h = vehicleHealth.Get();
    // With maxHP 100, a hit that leaves 51 hides the smoke and one that leaves 50 shows it.
    // Without a health there is no half mark to compare with, so the smoke is shown.
    if (h && currentHealth > 0.5f * h->maxHP) {
        if (smoke) smoke->GetGameObject().SetActive(false);
        return;
    }
    if (smoke && !smoke->GetGameObject().ActiveSelf()) smoke->GetGameObject().SetActive(true);
}

void VehicleHealthGraphic::OnDeath() {
    if (FXVisualManager::Instance()) {
        if (!explosionFx) explosionFx = TakeEffect(explosionfxId);
        if (!fireFx) fireFx = TakeEffect(firefxId);
    }
    // The killing hit reaches OnHit first and may have just switched the smoke on, so it is
    // stopped here.
    if (FXVisual* smoke = smokeFx.Get()) smoke->Stop();
    if (engine::GameObject* corpse = CorpseGraphic.Get()) corpse->SetActive(true);
    for (auto& g : graphics)
        if (g) g->SetActive(false);
    const glm::vec3 at = GetTransform().GetPosition();
    // Either effect may be missing; the other still plays, and the model swap above does not
    // depend on them.
    for (FXVisual* fx : {fireFx.Get(), explosionFx.Get()}) {
        if (!fx) continue;
        fx->GetGameObject().SetActive(true);
        fx->Play(at, 1);
    }
    if (engine::ImpulseSource* s = source.Get()) s->GenerateImpulse();
}

void VehicleHealthGraphic::OnResetHandler() {
    for (FXVisual* fx : {smokeFx.Get(), explosionFx.Get(), fireFx.Get()}) {
        if (!fx) continue;
        // The references are kept, so later damage reuses the same effects instead of taking new
        // ones.
        fx->Stop();
        fx->GetGameObject().SetActive(false);
    }
    if (engine::GameObject* corpse = CorpseGraphic.Get()) corpse->SetActive(false);
    for (auto& g : graphics)
        if (g) g->SetActive(true);
    OnResetGraphicEvt.Raise();
}

void VehicleHealthGraphic::OnDestroy() {
    // The health can sit on another object and outlive this one, so it must not keep calling these
    // handlers.
    Unsubscribe(vehicleHealth.Get());
    // Pooled effects outlive the vehicle.
    for (FXVisual* fx : {smokeFx.Get(), explosionFx.Get(), fireFx.Get()})
        if (fx) fx->GetTransform().SetParent(nullptr, true);
}
