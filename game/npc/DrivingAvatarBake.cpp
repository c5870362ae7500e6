#include "game/npc/DrivingAvatarBake.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

GT_DEFINE_TYPE(DrivingAvatarBake, "DrivingAvatarBake") {
    t.Field("animator", &DrivingAvatarBake::animator).Field("IsBike", &DrivingAvatarBake::IsBike);
}

void DrivingAvatarBake::Init() {
    skinnedMeshRenderer = GetGameObject().GetComponentInChildren<engine::Renderer>();
}

void DrivingAvatarBake::Update() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) a->SetBool("IsBike", IsBike);
}
