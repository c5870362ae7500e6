/*
 * Finds interactives for a character and runs the interaction with them. Requests go through
 * Query, which asks the detection component for one target per priority entry, and end in
 * Interact, which checks whether interaction is allowed. Interact starts a countdown that Update
 * runs down to the end event, and Update also polls the priorities to report whether a target is
 * in reach. FixedUpdate feeds walk-over pickups into the same Interact.
 */
#include "game/characters/CharacterInteractor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/CharacterDetection.h"
#include "game/characters/IWalkOverPickup.h"
#include "game/framework/entity/Character.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Interactive.h"
#include "game/framework/PhoneEvent.h"

GT_DEFINE_TYPE(DetectionPriority, "DetectionPriority") {
    t.Field("TargetLayerMask", &DetectionPriority::TargetLayerMask).Field("Type", &DetectionPriority::Type);
}

GT_DEFINE_TYPE(CharacterInteractor, "CharacterInteractor") {
    t.Field("detectionItemRange", &CharacterInteractor::detectionItemRange)
        .Field("viewAngle", &CharacterInteractor::viewAngle)
        .Field("priorities", &CharacterInteractor::priorities)
        .Field("detectRadius", &CharacterInteractor::detectRadius)
        .Field("targetLayerMask", &CharacterInteractor::targetLayerMask)
        .Field("timeCheck", &CharacterInteractor::timeCheck);
}

void CharacterInteractor::Start() {
    character = GetComponent<Character>();
    characterDetection = GetComponent<CharacterDetection>();
    _transformComparer = TransformComparer(&GetTransform());
    CanInteract = true;
}

Character* CharacterInteractor::Entity() const {
    if (Character* c = character.Get()) return c;
    return GetComponent<Character>();
}

int CharacterInteractor::Id() const {
    Character* c = Entity();
    // The character's own id takes precedence; id_ serves only when there is no character.
    return c ? c->id : id_;
}

CharacterDetection* CharacterInteractor::Detection() {
    if (!characterDetection) characterDetection = GetComponent<CharacterDetection>();
    return characterDetection.Get();
}

// True comes only with a non-null target, so callers may dereference it without a check of their
// own.
bool CharacterInteractor::Query(const DetectionPriority& entry, engine::Transform*& target) {
    target = nullptr;
    CharacterDetection* detection = Detection();
    if (!detection) return false;
    CharacterDetection::DetectRequest request;
    request.Type = entry.Type;
    request.DetectionRange = detectionItemRange;
    request.ViewAngle = viewAngle;
    request.LayerMask = entry.TargetLayerMask;
    return detection->RequestDetection(request, target) && target;
}

// Collects at most one target per priority entry, keeps those whose Interactive requires an
// action, and interacts with the nearest. Targets at distances 1, 4 and 2 sort to 4, 2, 1, so
// back() is the one at 1.
void CharacterInteractor::RequestInteractiveViaPriority() {
    _interactiveList.clear();
    for (const DetectionPriority& entry : priorities) {
        engine::Transform* target = nullptr;
        if (!Query(entry, target)) continue;
        Interactive* interactive = target->GetGameObject().GetComponent<Interactive>();
        if (interactive && interactive->RequireAction()) _interactiveList.push_back(target);
    }
    if (_interactiveList.empty()) return;
    // The comparer starts without a transform to measure from, so it gets one here if Start has
    // not set it yet.
    if (!_transformComparer.Target) _transformComparer = TransformComparer(&GetTransform());
    // Farthest first: the last entry is the nearest.
    std::stable_sort(_interactiveList.begin(), _interactiveList.end(), _transformComparer);
    Interact(_interactiveList.back()->GetGameObject().GetComponent<Interactive>());
}

// True means that a target with an Interactive was found, not that the interaction took place:
// Interact may still refuse it, for instance while CanInteract is false.
bool CharacterInteractor::RequestInteractive(DetectionType interactiveType, uint32_t mask) {
    DetectionPriority entry;
    entry.Type = interactiveType;
    entry.TargetLayerMask = mask;
    engine::Transform* target = nullptr;
    if (!Query(entry, target)) return false;
    Interactive* interactive = target->GetGameObject().GetComponent<Interactive>();
    if (!interactive) return false;
    GT_LOG_INFO("on request: " << target->GetGameObject().GetName());
    GT_LOG_ERROR("interact" << interactive->GetGameObject().GetName());
    Interact(interactive);
    return true;
}

void CharacterInteractor::Interact(Interactive* interactive) {
    if (!CanInteract || !interactive || !interactive->IsInteractable()) return;
    // The id and the time are copied first, so nothing after OnInteract needs the pointer, even if
    // that call disposes of the object.
    const int interactiveId = interactive->id;
    _currentInteractTime = interactive->InteractTime();
    OnInteractWithInteractive.Raise(interactiveId);
    interactive->OnInteract(this);
    GameWorldEvent::OnInteractWithItemEvent.Raise(interactiveId, Id());
    PhoneEvent::OnPhoneClose.Raise();
    _isInteracting = true;
    _interactiveList.clear();
}

void CharacterInteractor::PlayAnimationCommand(const std::string& state, const glm::vec3& position) {
    AnimationCommandEvent.Raise(state, position);
    IsInAnimationCommand = true;
}

void CharacterInteractor::Update() {
    const float dt = engine::Time::DeltaTime();
    if (isInternalUpdate && _isInteracting) {
        // With 0.05 s left and frames of 0.02 s the time goes 0.03, 0.01, -0.01, and the
        // interaction ends on the third update. An interact time of 0 skips the subtraction and
        // ends on the next update that gets here.
        if (_currentInteractTime > 0) _currentInteractTime -= dt;
        // Run out at exactly 0 too: a frame time that divides the interact time lands there.
        if (_currentInteractTime <= 0) {
            OnEndInteractionEvt.Raise();
            _isInteracting = false;
            _currentInteractTime = 0;
        }
    }

    currenttTimeCheck += dt;
    if (currenttTimeCheck < timeCheck) return;
    // Set to 0 instead of reduced by timeCheck, so any overshoot is dropped and polls are at least
    // timeCheck apart. A timeCheck of 0 polls on each update.
    currenttTimeCheck = 0;
    // The first entry with a target wins, so the order of the list decides which type is reported
    // when several are in reach.
    for (const DetectionPriority& entry : priorities) {
        engine::Transform* target = nullptr;
        if (Query(entry, target)) {
            OnCanInteract.Raise(true, entry.Type);
            return;
        }
    }
    OnCanInteract.Raise(false, DetectionType::CHARACTER);
}

void CharacterInteractor::FixedUpdate() {
    // The limit of 3 has to match the size of targetCollider, or the query could write past the
    // array. Only the first collider found is used.
    const int n = engine::Physics::OverlapSphereNonAlloc(GetTransform().GetPosition(), detectRadius,
                                                         targetCollider, 3, targetLayerMask);
    if (n <= 0 || !targetCollider[0]) return;
    engine::GameObject& first = targetCollider[0]->GetGameObject();
    std::vector<IWalkOverPickup*> pickups = first.GetComponents<IWalkOverPickup>();
    // Pickups on one object fire in ascending order of their kind's value, and equal kinds keep
    // their component order.
    std::stable_sort(pickups.begin(), pickups.end(), [](IWalkOverPickup* a, IWalkOverPickup* b) {
        return static_cast<int>(a->PickupKind()) < static_cast<int>(b->PickupKind());
    });
    // The cast gives null for a pickup that is not an Interactive, and Interact ignores null. Each
    // pickup passes the interactable check separately, after the ones before it have run.
    for (IWalkOverPickup* pickup : pickups) Interact(dynamic_cast<Interactive*>(pickup));
}
