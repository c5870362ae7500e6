#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioPoolObj;
class FXVisual;

namespace engine {
class Transform;
}

namespace gridtown {

// The effects demo's keys, placed relative to `player`: F plays the shot sound in front of it,
// X sets off an explosion (with its own sound) a few metres ahead, M lights or puts out a fire
// beside it.
class FxDemoKeys : public engine::Component {
    GT_TYPE(FxDemoKeys, engine::Component)
public:
    engine::Ref<engine::Transform> player;
    std::string shotSound = "shot";
    std::string explosionEffect = "EXPLOSION";
    std::string otherEffect = "FIRE";
    float shotDistance = 1.5f;
    float explosionDistance = 6;
    float otherDistance = 3;

    void PlayShot();
    void PlayExplosion();
    void ToggleOther();

    AudioPoolObj* LastShot() const { return shot_.Get(); }
    FXVisual* LastExplosion() const { return explosion_.Get(); }
    FXVisual* Other() const { return other_.Get(); }

protected:
    void Update() override;

private:
    // A point on the ground relative to the player: `ahead` metres forward, `side` to the right.
    glm::vec3 AroundPlayer(float ahead, float side, float height) const;
    FXVisual* PlayEffect(const std::string& id, const glm::vec3& position);

    engine::Ref<engine::Transform> shotPoint_;
    engine::Ref<AudioPoolObj> shot_;
    engine::Ref<FXVisual> explosion_;
    engine::Ref<FXVisual> other_;
};

}  // namespace gridtown
