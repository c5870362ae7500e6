/*
 * Compares straight-line distances to the target with the sign reversed: distances 2 and 5 give 1,
 * so the nearer one sorts later.
 */
#include "game/characters/TransformComparer.h"

#include <glm/geometric.hpp>

int TransformComparer::Compare(const engine::Transform* x, const engine::Transform* y) const {
    const engine::Transform* target = Target.Get();
    // A missing target or transform ranks the pair as equal.
    if (!target || !x || !y) return 0;
    const glm::vec3 at = target->GetPosition();
    const float dx = glm::distance(x->GetPosition(), at);
    const float dy = glm::distance(y->GetPosition(), at);
    if (dx < dy) return 1;
    if (dx > dy) return -1;
    return 0;
}
