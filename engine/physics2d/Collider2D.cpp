/*
 * Enters a 2D collider into the physics system when enabled and withdraws it when disabled, doing
 * nothing when no World exists.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/physics2d/Physics2D.h"

namespace engine {

GT_DEFINE_TYPE(Collider2D, "Collider2D") {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
}

void Collider2D::OnEnable() {
    if (Physics2D* p = Physics2D::Get()) p->Register(*this);
}

void Collider2D::OnDisable() {
    if (Physics2D* p = Physics2D::Get()) p->Unregister(*this);
}

}  // namespace engine
