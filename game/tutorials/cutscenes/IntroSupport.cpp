/*
 * Reaches the camera fade, the gameplay HUD and the camera blend through their managers on behalf
 * of the intros. A missing manager or component skips that effect, and only the fade logs it.
 */
#include "engine/cinema/BlendDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/tutorials/cutscenes/IDestinationIntro.h"
#include "game/ui/CameraFade.h"
#include "game/ui/UIGamePlayManager.h"

namespace intro_support {

void FadeInOut(float seconds) {
    CameraManager* cm = CameraManager::Instance();
    engine::Camera* cam = cm ? cm->mainCam() : nullptr;
    CameraFade* fade = cam ? cam->GetComponent<CameraFade>() : nullptr;
    if (!fade) {
        GT_LOG_WARNING("intro: the main camera has no CameraFade; no fade");
        return;
    }
    fade->FadeInOut(seconds);
}

// The instance is looked up on each call, so no HUD pointer is kept between hiding and showing.
void ShowHud(bool shown) {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->GetGameObject().SetActive(shown);
}

void SetCut(float seconds) {
    if (CameraManager* cm = CameraManager::Instance())
        cm->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::Cut, seconds));
}

}  // namespace intro_support
