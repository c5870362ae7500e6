/*
 * Switches a pedestrian's drawing, hit boxes, ragdoll and animation according to its distance
 * band. OnLODChanged() applies a band at once: below 0 everything goes off, 0 is near with
 * everything on, and above 0 the mannequin stays drawn while the bone followers stop. For far
 * bands it also starts a countdown, which Update() runs down before it freezes the pose. The band
 * is remembered so that OnEnable() can apply it again.
 */
#include "game/npc/pedestrians/PedestrianBodyCulling.h"

#include <algorithm>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/RigConstraint.h"
#include "engine/anim/MannequinRenderer.h"
#include "engine/core/GameObject.h"
#include "game/render_tools/ImplCullableObject.h"

GT_DEFINE_TYPE(PedestrianBodyCulling, "PedestrianBodyCulling") {
    t.Field("cullable", &PedestrianBodyCulling::cullable)
        .Field("renderers", &PedestrianBodyCulling::renderers)
        .Field("boneFollowers", &PedestrianBodyCulling::boneFollowers)
        .Field("boneFollowerComponents", &PedestrianBodyCulling::boneFollowerComponents)
        .Field("ragdoll", &PedestrianBodyCulling::ragdoll)
        .Field("animationPlayer", &PedestrianBodyCulling::animationPlayer)
        .Field("settleFrames", &PedestrianBodyCulling::settleFrames);
}

void PedestrianBodyCulling::Awake() {
    // A cullable assigned in the template wins; the parent search is the fallback.
    if (!cullable)
        if (auto* found = GetGameObject().GetComponentInParent<ImplCullableObject>(true)) cullable = found;
    if (ImplCullableObject* c = cullable.Get()) c->OnLODChangedEvt.Add(this, &PedestrianBodyCulling::OnLODChanged);
    if (engine::AnimationPlayer* player = animationPlayer.Get()) {
        rig_ = player->GetComponent<engine::RigBuilder>();
        // Gathered once, inactive ones included, because GateRig() walks this list every frame.
        // Constraints added to the model later are not seen.
        for (engine::RigConstraint* c : player->GetGameObject().GetComponentsInChildren<engine::RigConstraint>(true))
            constraints_.emplace_back(c);
    }
}

void PedestrianBodyCulling::OnEnable() {
    // band_ starts at -1, so a new pedestrian stays switched off until the first band change
    // arrives.
    OnLODChanged(band_);
}

void PedestrianBodyCulling::OnLODChanged(int band) {
    band_ = band;
    const bool on = band >= 0;
    for (const auto& ref : renderers)
        if (engine::MannequinRenderer* r = ref.Get()) r->SetEnabled(on);
    const bool near = band == 0;
    for (const auto& ref : boneFollowers)
        if (engine::GameObject* go = ref.Get()) go->SetActive(near);
    for (const auto& ref : boneFollowerComponents)
        if (engine::Component* c = ref.Get()) c->SetEnabled(near);
    // NPCCulling already stops the animation of a culled one and restarts it in any band.
    frozen_ = false;
    // At least one frame is allowed even when settleFrames is 0 or negative. A change to another
    // far band starts the count afresh.
    freezeIn_ = band > 0 ? std::max(settleFrames, 1) : 0;
    engine::ActiveRagdoll* body = ragdoll.Get();
    // A ragdoll in use (thrown or fallen) keeps its bodies; only one that follows the bones sleeps.
    if (body && (on || body->AllKinematic())) {
        body->SetEnabled(on);
        if (engine::GameObject* dummy = body->DummySkeleton()) dummy->SetActive(on);
    }
}

void PedestrianBodyCulling::Update() {
    GateRig();
    // With settleFrames at 3 the count goes 2, 1, 0 and the pose freezes in the third Update().
    // Once at 0 the first test returns early, so the freeze happens once per band change.
    if (freezeIn_ <= 0 || --freezeIn_ > 0) return;
    if (band_ > 0) {
        SetAnimation(false);
        frozen_ = true;
    }
}

void PedestrianBodyCulling::SetAnimation(bool on) {
    engine::AnimationPlayer* player = animationPlayer.Get();
    if (!player) return;
    // The player and the Animator on its object are switched together so that neither goes on
    // driving the pose alone.
    player->SetEnabled(on);
    if (auto* animator = player->GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

void PedestrianBodyCulling::GateRig() {
    engine::RigBuilder* rig = rig_.Get();
    if (!rig) return;
    // Only near ones show their rig: beyond, the pose is frozen or not drawn at all.
    bool needed = false;
    if (band_ == 0)
        for (const auto& ref : constraints_)
            if (const engine::RigConstraint* c = ref.Get(); c && c->IsEnabled() && c->GetWeight() > 0) {
                // One enabled constraint with weight is enough to need the whole rig.
                needed = true;
                break;
            }
    // Calls SetEnabled() on a change only, since this runs every frame.
    if (rig->IsEnabled() != needed) rig->SetEnabled(needed);
}
