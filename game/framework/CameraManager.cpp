#include "game/framework/CameraManager.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(CameraManager, "CameraManager") {}

CameraManager* CameraManager::Instance() {
    return engine::SceneSingleton<CameraManager>::Instance();
}

void CameraManager::CustomSetPosCamTPS(float x, float y) {
    tpsAxisX = x;
    tpsAxisY = y;
}

void CameraManager::SetCameraClearFlag(CameraClearFlags flags) {
    clearFlags = flags;
    backgroundColor = engine::Color{0, 0, 0, 1};
}
