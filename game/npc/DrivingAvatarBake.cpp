/*
 * Copies IsBike into the animator's parameter every frame and, on Init, caches the first renderer
 * found under the object. AIAutoDrive reaches Init through a function hook installed here.
 */
#include "game/npc/DrivingAvatarBake.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/AIAutoDrive.h"

GT_DEFINE_TYPE(DrivingAvatarBake, "DrivingAvatarBake") {
    t.Field("animator", &DrivingAvatarBake::animator).Field("IsBike", &DrivingAvatarBake::IsBike);
}

namespace {
// The seated figure of a police car starts its animation through this.
[[maybe_unused]] const bool kDrivingAvatarInstalled = [] {
    AIAutoDrive::InitDrivingAvatar = [](engine::GameObject& car) {
        if (DrivingAvatarBake* bake = car.GetComponentInChildren<DrivingAvatarBake>()) bake->Init();
    };
    return true;
}();
}  // namespace

void DrivingAvatarBake::Init() {
    skinnedMeshRenderer = GetGameObject().GetComponentInChildren<engine::Renderer>();
}

void DrivingAvatarBake::Update() {
    // Looks on its own object when the animator was not assigned, and retries each frame until one
    // exists.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) a->SetBool("IsBike", IsBike);
}
