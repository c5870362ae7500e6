/*
 * Puts the CullingSystem on the same object behind a shared instance and gives it a camera once
 * there is one. Awake looks the system up, Start begins polling for the camera, and the add,
 * remove and anchor calls are passed on, or dropped silently when there is no system.
 */
#include "game/render_tools/GameplayCullingSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

GT_DEFINE_TYPE(GameplayCullingSystem, "GameplayCullingSystem") {}

void GameplayCullingSystem::Awake() {
    // The last component to wake takes over the instance.
    instance = engine::Ref<GameplayCullingSystem>(this);
    _cullingsystem = engine::Ref<CullingSystem>(GetComponent<CullingSystem>());
    if (!_cullingsystem)
        GT_LOG_ERROR("GameplayCullingSystem '" << GetGameObject().GetName()
                                               << "': no CullingSystem on its object");
}

void GameplayCullingSystem::Start() {
    StartRoutine(WaitForCamera());
}

engine::Routine GameplayCullingSystem::WaitForCamera() {
    for (;;) {
        engine::Camera* cam = CameraSource ? CameraSource() : nullptr;
        if (cam) {
            if (CullingSystem* cs = _cullingsystem.Get()) cs->SetCamera(cam);
            // Polling ends with the first camera found, so a later change of camera is not
            // followed.
            co_return;
        }
        co_await engine::WaitForFrame();
    }
}

void GameplayCullingSystem::AddCullObject(CullableObject* cullable) {
    // The result is dropped, so a caller is not told when the object was refused.
    if (CullingSystem* cs = _cullingsystem.Get()) cs->AddElement(cullable);
}

void GameplayCullingSystem::RemoveCullObject(CullableObject* cullable) {
    if (CullingSystem* cs = _cullingsystem.Get()) cs->RemoveElement(cullable);
}

void GameplayCullingSystem::SetTargetTrackPoint(engine::Transform* tf) {
    if (CullingSystem* cs = _cullingsystem.Get()) cs->SetAnchorTransform(tf);
}
