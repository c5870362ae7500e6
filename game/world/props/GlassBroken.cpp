/*
 * Swaps a whole pane for a set of loose bodies, pushes them with an explosion force, and puts
 * everything back for reuse. Awake gathers the bodies and stores their resting poses in two lists
 * parallel to glassPiecesRb; ResetGraphic later walks all three by index, so they must keep the
 * same length and order. The break frees the bodies and ends in Linger, which hides them and
 * reports completion.
 */
#include "game/world/props/GlassBroken.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "game/world/props/PropMath.h"

GT_DEFINE_TYPE(GlassBroken, "GlassBroken") {
    t.Field("parentObject", &GlassBroken::parentObject)
        .Field("targetGraphic", &GlassBroken::targetGraphic)
        .Field("glassBroken", &GlassBroken::glassBroken)
        .Field("idleDuration", &GlassBroken::idleDuration)
        .Field("maxPushForce", &GlassBroken::maxPushForce)
        .Field("minPushForce", &GlassBroken::minPushForce)
        .Field("upwards", &GlassBroken::upwards);
}

namespace {

// The bodies of node and of its descendants that are switched on.
void CollectPieces(engine::Transform& node, bool isRoot, std::vector<engine::Ref<engine::Rigidbody>>& out) {
    // The root is exempt because the broken model may be switched off until the break; a
    // switched-off child drops out with its whole subtree.
    if (!isRoot && !node.GetGameObject().ActiveSelf()) return;
    if (auto* body = node.GetGameObject().GetComponent<engine::Rigidbody>()) out.emplace_back(body);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectPieces(*node.GetChild(i), false, out);
}

}  // namespace

void GlassBroken::Awake() {
    // std::clamp in the break needs the lower bound not to exceed the upper, so the pair is put in
    // order first.
    props::OrderPushBounds(minPushForce, maxPushForce, GetGameObject().GetName());
    glassPiecesRb.clear();
    if (engine::GameObject* broken = glassBroken.Get()) CollectPieces(broken->GetTransform(), true, glassPiecesRb);
    if (engine::GameObject* parent = parentObject.Get()) parentCollider = parent->GetComponent<engine::Collider>();
    cachedStartPiecePositions.clear();
    cachedStartPieceRotations.clear();
    // Kept relative to the prop: a pooled pane is placed somewhere else in its next life.
    const engine::Transform& self = GetTransform();
    // Takes the prop's own turn out of each piece: a prop at 90 degrees with a piece at 120 about
    // the same axis stores 30.
    const glm::quat toLocal = glm::inverse(self.GetRotation());
    for (const auto& piece : glassPiecesRb) {
        cachedStartPiecePositions.push_back(self.InverseTransformPoint(piece->GetTransform().GetPosition()));
        cachedStartPieceRotations.push_back(toLocal * piece->GetTransform().GetRotation());
    }
}

void GlassBroken::InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) {
    if (engine::Collider* c = parentCollider.Get()) c->SetEnabled(false);
    if (engine::GameObject* g = targetGraphic.Get()) g->SetActive(false);
    if (engine::GameObject* g = glassBroken.Get()) g->SetActive(true);
    shatterForce = std::clamp(glm::length(hitPosition), minPushForce, maxPushForce);
    // With the default bounds of 200 and 600 the radius runs from 2 to 6.
    shatterRadius = shatterForce / 100;
    for (const auto& ref : glassPiecesRb)
        if (engine::Rigidbody* piece = ref.Get()) {
            // Forces do not move a kinematic body, so each piece is released before the push.
            piece->SetKinematic(false);
            piece->AddExplosionForce(shatterForce, hitPosition, shatterRadius, upwards);
        }
    StartRoutine(Linger(std::move(onComplete)));
}

engine::Routine GlassBroken::Linger(std::function<void()> onComplete) {
    co_await engine::WaitForSeconds(idleDuration);
    if (engine::GameObject* g = glassBroken.Get()) g->SetActive(false);
    // Calling an empty std::function would throw.
    if (onComplete) onComplete();
}

// The prop has to stand at its new place before this runs, since the pieces are laid out from its
// current position and rotation.
void GlassBroken::ResetGraphic() {
    if (engine::GameObject* g = targetGraphic.Get()) g->SetActive(true);
    if (engine::GameObject* g = glassBroken.Get()) g->SetActive(false);
    if (engine::Collider* c = parentCollider.Get()) c->SetEnabled(true);
    const engine::Transform& self = GetTransform();
    for (size_t i = 0; i < glassPiecesRb.size(); ++i)
        if (engine::Rigidbody* piece = glassPiecesRb[i].Get()) {
            piece->SetKinematic(true);
            piece->SetVelocity(glm::vec3(0));
            piece->SetAngularVelocity(glm::vec3(0));
            piece->GetTransform().SetPositionAndRotation(self.TransformPoint(cachedStartPiecePositions[i]),
                                                         self.GetRotation() * cachedStartPieceRotations[i]);
        }
}
