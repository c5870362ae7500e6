/*
 * Plays a sound or a pooled effect at a point worked out from the player when a key goes down. The
 * latest shot, explosion and fire are kept in references that the accessors expose; only the
 * fire's is read again here, to decide whether the next press lights it or puts it out.
 */
#include "app/demo/FxDemoKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/characters/FXVisual.h"
#include "game/characters/FXVisualManager.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"

namespace gridtown {

using engine::Input;
using engine::KeyCode;

GT_DEFINE_TYPE(FxDemoKeys, "FxDemoKeys") {
    t.Field("player", &FxDemoKeys::player);
    t.Field("shotSound", &FxDemoKeys::shotSound);
    t.Field("explosionEffect", &FxDemoKeys::explosionEffect);
    t.Field("otherEffect", &FxDemoKeys::otherEffect);
    t.Field("shotDistance", &FxDemoKeys::shotDistance);
    t.Field("explosionDistance", &FxDemoKeys::explosionDistance);
    t.Field("otherDistance", &FxDemoKeys::otherDistance);
}

glm::vec3 FxDemoKeys::AroundPlayer(float ahead, float side, float height) const {
    // Without a player, positions are taken from this component's own object.
    const engine::Transform& from = player.Get() ? *player.Get() : GetTransform();
    glm::vec3 forward = from.Forward(), right = from.Right();
    forward.y = right.y = 0;
    glm::vec3 p = from.GetPosition() + forward * ahead + right * side;
    // The height is a world height that replaces the player's own y, so it isn't measured from
    // their feet.
    p.y = height;
    return p;
}

void FxDemoKeys::PlayShot() {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) {
        GT_LOG_WARNING("FxDemoKeys: no SoundManager in the scene");
        return;
    }
    // The pooled source follows a transform, so the shot gets a marker of its own to sit on.
    if (!shotPoint_) {
        engine::GameObject* marker = GetGameObject().GetScene()->CreateObject("Shot Point");
        shotPoint_ = &marker->GetTransform();
    }
    shotPoint_->SetPosition(AroundPlayer(shotDistance, 0, 1.2f));
    AudioPoolObj* audio = nullptr;
    sounds->PlaySound(shotSound, audio, 1, 1, 40, shotPoint_.Get());
    shot_ = audio;
}

// Returns null after a warning when there is no pool or it has no instance for the id. The object
// is activated before Play is called on it.
FXVisual* FxDemoKeys::PlayEffect(const std::string& id, const glm::vec3& position) {
    FXVisualManager* pool = FXVisualManager::Instance();
    FXVisual* fx = nullptr;
    if (!pool || !pool->GetAvailableInstance(id, fx) || !fx) {
        GT_LOG_WARNING("FxDemoKeys: no effect \"" << id << "\"");
        return nullptr;
    }
    fx->GetGameObject().SetActive(true);
    fx->Play(position, 1);
    return fx;
}

void FxDemoKeys::PlayExplosion() {
    explosion_ = PlayEffect(explosionEffect, AroundPlayer(explosionDistance, 0, 0.1f));
}

void FxDemoKeys::ToggleOther() {
    // A fire that is no longer active counts as out, so the next press lights a new one instead of
    // stopping the old.
    if (FXVisual* fire = other_.Get(); fire && fire->IsActive()) {
        fire->Stop();
        fire->GetGameObject().SetActive(false);
        other_.Reset();
        return;
    }
    // The negative side puts it on the left: by default 3 ahead and 3 to the left.
    other_ = PlayEffect(otherEffect, AroundPlayer(otherDistance, -otherDistance, 0.05f));
}

void FxDemoKeys::Update() {
    if (Input::GetKeyDown(KeyCode::F)) PlayShot();
    if (Input::GetKeyDown(KeyCode::X)) PlayExplosion();
    if (Input::GetKeyDown(KeyCode::M)) ToggleOther();
}

}  // namespace gridtown
