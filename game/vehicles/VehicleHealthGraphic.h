#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ImpulseSource;
}  // namespace engine
class FXVisual;
class VehicleHealth;

// Smoke at half health or below, fire, explosion and a shake at death, the wreck model after
// it, and the intact look again on reset.
class VehicleHealthGraphic : public engine::Component {
    GT_TYPE(VehicleHealthGraphic, engine::Component)
public:
    engine::Ref<VehicleHealth> vehicleHealth;
    std::vector<engine::Ref<engine::GameObject>> graphics;
    engine::Ref<engine::GameObject> CorpseGraphic;
    engine::Ref<engine::ImpulseSource> source;
    std::string smokefxId, explosionfxId, firefxId;
    engine::Ref<FXVisual> smokeFx, fireFx, explosionFx;
    engine::Event<> OnResetGraphicEvt;

    void HostTransform(VehicleHealth* newHealth);
    void OnHit(float damage, float currentHealth);
    void OnDeath();
    void OnResetHandler();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe(VehicleHealth* h);
    void Unsubscribe(VehicleHealth* h);
    FXVisual* TakeEffect(const std::string& id);
};
