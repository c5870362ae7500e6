#include "game/npc/pedestrians/PedestrianBodyCulling.h"

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/MannequinRenderer.h"
#include "engine/core/GameObject.h"
#include "game/render_tools/ImplCullableObject.h"

GT_DEFINE_TYPE(PedestrianBodyCulling, "PedestrianBodyCulling") {
    t.Field("cullable", &PedestrianBodyCulling::cullable)
        .Field("renderers", &PedestrianBodyCulling::renderers)
        .Field("boneFollowers", &PedestrianBodyCulling::boneFollowers)
        .Field("boneFollowerComponents", &PedestrianBodyCulling::boneFollowerComponents)
        .Field("ragdoll", &PedestrianBodyCulling::ragdoll);
}

void PedestrianBodyCulling::Awake() {
    if (!cullable)
        if (auto* found = GetGameObject().GetComponentInParent<ImplCullableObject>(true)) cullable = found;
    if (ImplCullableObject* c = cullable.Get()) c->OnLODChangedEvt.Add(this, &PedestrianBodyCulling::OnLODChanged);
}

void PedestrianBodyCulling::OnEnable() {
    OnLODChanged(band_);
}

void PedestrianBodyCulling::OnLODChanged(int band) {
    band_ = band;
    const bool on = band >= 0;
    for (const auto& ref : renderers)
        if (engine::MannequinRenderer* r = ref.Get()) r->SetEnabled(on);
    for (const auto& ref : boneFollowers)
        if (engine::GameObject* go = ref.Get()) go->SetActive(on);
    for (const auto& ref : boneFollowerComponents)
        if (engine::Component* c = ref.Get()) c->SetEnabled(on);
    engine::ActiveRagdoll* body = ragdoll.Get();
    // A ragdoll in use (thrown or fallen) keeps its bodies; only one that follows the bones sleeps.
    if (body && (on || body->AllKinematic())) {
        body->SetEnabled(on);
        if (engine::GameObject* dummy = body->DummySkeleton()) dummy->SetActive(on);
    }
}
