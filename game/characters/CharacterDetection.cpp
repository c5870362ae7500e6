/*
 * Finds the nearest entity of a requested type in front of the character, and checks the distance
 * to an entity known by id. RequestDetection collects colliders around the character, maps each to
 * its owning entity, filters by type, identity and view cone, then picks the closest. The collider
 * buffer and the candidate list are members reused between calls, and their pointers serve only
 * the call that filled them.
 */
#include "game/characters/CharacterDetection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/framework/entity/Entity.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(CharacterDetection, "CharacterDetection") {
    t.Field("maximumDetect", &CharacterDetection::maximumDetect);
}

float CharacterDetection::Angle(const glm::vec3& from, const glm::vec3& to) {
    const double denominator = std::sqrt(static_cast<double>(glm::dot(from, from)) * glm::dot(to, to));
    if (denominator < 1e-15) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos yields NaN.
    const double c = std::clamp(static_cast<double>(glm::dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(c)) * engine::math::kRad2Deg;
}

void CharacterDetection::Start() {
    entity = GetComponent<::Entity>();
    EnsureBuffer();
}

void CharacterDetection::EnsureBuffer() {
    const size_t size = static_cast<size_t>(std::max(maximumDetect, 0));
    // Follows a change of maximumDetect; a negative value counts as 0, and an empty buffer makes
    // RequestDetection report nothing.
    if (colliders.size() != size) colliders.assign(size, nullptr);
    if (!entity) entity = GetComponent<::Entity>();
}

bool CharacterDetection::RequestDetection(const DetectRequest& request, engine::Transform*& target) {
    target = nullptr;
    EnsureBuffer();
    transformList.clear();
    if (colliders.empty()) return false;
    engine::Transform& self = GetTransform();
    const glm::vec3 position = self.GetPosition();
    const glm::vec3 forward = self.Forward();
    const ::Entity* own = entity.Get();
    const int n =
        engine::Physics::OverlapSphereNonAlloc(position, request.DetectionRange, colliders.data(),
                                               static_cast<int>(colliders.size()), request.LayerMask);
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = colliders[static_cast<size_t>(i)];
        if (!c) continue;
        ::Entity* e = c->GetGameObject().GetComponentInParent<::Entity>();
        if (!e || e == own || e->detectionType != request.Type) continue;
        if (own && e->id == own->id) continue;
        const glm::vec3 to = e->GetTransform().GetPosition() - position;
        // ViewAngle is the full opening: 90 accepts less than 45 degrees to either side, and 0
        // accepts nothing.
        if (!(Angle(forward, to) < request.ViewAngle / 2)) continue;
        // An entity with several colliders is listed once for each, which does not change the
        // nearest.
        transformList.push_back(&e->GetTransform());
    }
    if (transformList.empty()) return false;
    // The nearest candidate; a tie keeps the one reported first.
    float best = 0;
    for (engine::Transform* t : transformList) {
        const float d = glm::distance(t->GetPosition(), position);
        if (!target || d < best) {
            target = t;
            best = d;
        }
    }
    return true;
}

bool CharacterDetection::DetectPlayer(const DetectRequest& request, int id) const {
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* go = nullptr;
    if (!registry || !registry->TryGetObjectById(id, go) || !go) return false;
    // Type, layers and view cone are not looked at, and a distance equal to the range counts as
    // inside.
    return glm::distance(GetTransform().GetPosition(), go->GetTransform().GetPosition()) <=
           request.DetectionRange;
}
