/*
 * Adds a mark through IMapMarking and then forwards the transform's changes to it from LateUpdate,
 * with an id of -1 meaning that no mark is held.
 */
#include "game/render_tools/TransformMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/render_tools/IMapMarking.h"

GT_DEFINE_TYPE(TransformMarker, "TransformMarker") {
    t.Field("autoMark", &TransformMarker::autoMark);
    t.Field("type", &TransformMarker::type);
}

void TransformMarker::Awake() {
    cacheTransform = engine::Ref<engine::Transform>(&GetTransform());
}

void TransformMarker::ActiveMarker() {
    if (id != -1) return;
    IMapMarking* registry = IMapMarking::I();
    engine::Transform* t = cacheTransform.Get();
    if (!registry || !t) return;
    // This call is the only place where id can leave -1; the guard at the top keeps a second mark
    // from being added.
    registry->AddMark(t->GetPosition(), type, id, std::nullopt);
}

void TransformMarker::RemoveMarker() {
    if (id == -1) return;
    if (IMapMarking* registry = IMapMarking::I()) registry->RemoveMark(id);
    // Cleared even when there is no registry, so a later ActiveMarker can add a new mark.
    id = -1;
}

void TransformMarker::LateUpdate() {
    IMapMarking* registry = IMapMarking::I();
    if (id == -1) {
        if (!autoMark || !registry) return;
        ActiveMarker();
    }
    engine::Transform* t = cacheTransform.Get();
    // The version check limits ChangeProperties to frames where the transform's version differs
    // from the last one sent.
    if (!registry || !t || t->ChangeVersion() == seenVersion_) return;
    registry->ChangeProperties(id, t->GetPosition(), std::nullopt, false);
    seenVersion_ = t->ChangeVersion();
}

void TransformMarker::OnDisable() {
    RemoveMarker();
}
