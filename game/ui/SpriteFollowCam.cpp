/*
 * Each update points the transform at the main camera's position; without a main camera the
 * rotation stays as it was.
 */
#include "game/ui/SpriteFollowCam.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

GT_DEFINE_TYPE(SpriteFollowCam, "SpriteFollowCam") {}

void SpriteFollowCam::Update() {
    if (engine::Camera* cam = engine::Camera::Main()) GetTransform().LookAt(cam->GetTransform().GetPosition());
}
