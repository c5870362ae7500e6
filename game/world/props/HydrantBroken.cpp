/*
 * Runs a hydrant's break: borrows a water effect from the effect manager, attaches it to the
 * hydrant and times its end. Spray stops the water after fxDuration and reports completion after
 * waitBeforeDestroy, by default 5 + 3 = 8 seconds in all, whether or not an effect was obtained.
 * The jet's parent serves as the mark of ownership: the break sets it, and StopWater checks it
 * before touching the jet.
 */
#include "game/world/props/HydrantBroken.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/FXVisualManager.h"
#include "game/framework/FXVisualData.h"

GT_DEFINE_TYPE(HydrantBroken, "HydrantBroken") {
    t.Field("targetGraphic", &HydrantBroken::targetGraphic)
        .Field("hydrantWaterFx", &HydrantBroken::hydrantWaterFx)
        .Field("fxDuration", &HydrantBroken::fxDuration)
        .Field("waitBeforeDestroy", &HydrantBroken::waitBeforeDestroy);
}

namespace {

bool EffectKnown(const std::string& id) {
    const FXVisualManager* manager = FXVisualManager::Instance();
    // A missing manager also counts as unknown, so the warning can appear although the break,
    // which asks for the manager afresh, later finds its water.
    if (!manager) return false;
    return std::any_of(manager->data.begin(), manager->data.end(),
                       [&](const std::shared_ptr<FXVisualData>& d) { return d && d->VisualID == id; });
}

}  // namespace

void HydrantBroken::Awake() {
    // Without the effect the break still runs its timings, so the place is not held for good.
    if (!EffectKnown(hydrantWaterFx))
        GT_LOG_WARNING("HydrantBroken: no effect group for '" << hydrantWaterFx << "'; '"
                                                              << GetGameObject().GetName() << "' breaks without water");
}

void HydrantBroken::InitializeDestroyAnimation(const glm::vec3&, std::function<void()> onComplete) {
    FXVisual* fx = nullptr;
    FXVisualManager* manager = FXVisualManager::Instance();
    if (manager && manager->GetAvailableInstance(hydrantWaterFx, fx) && fx) waterFx = fx;
    StartRoutine(Spray(std::move(onComplete)));
    if (FXVisual* jet = waterFx.Get()) {
        jet->GetTransform().SetParent(&GetTransform());
        jet->GetGameObject().SetActive(true);
        jet->Play(GetTransform().GetPosition(), 1);
    }
}

engine::Routine HydrantBroken::Spray(std::function<void()> onComplete) {
    co_await engine::WaitForSeconds(fxDuration);
    StopWater();
    co_await engine::WaitForSeconds(waitBeforeDestroy);
    if (onComplete) onComplete();
}

void HydrantBroken::StopWater() {
    FXVisual* jet = waterFx.Get();
    if (!jet) return;
    // The pool may have lent the jet to another hydrant since; leave that one alone.
    if (jet->GetTransform().GetParent() == &GetTransform()) {
        jet->Stop();
        jet->GetGameObject().SetActive(false);
    }
}

void HydrantBroken::ResetGraphic() {
    if (engine::GameObject* g = targetGraphic.Get()) g->SetActive(true);
    // Ends a spray that is still running; it has to come before Reset, which empties the reference
    // StopWater reads.
    StopWater();
    waterFx.Reset();
}
