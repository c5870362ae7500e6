#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class TimelinePlayer;
}

// Prepares the shooting range's timeline intro: the chosen weapon in every holder, and the
// character model put back where it stood once the intro's object is switched off.
class ShootingRangeDirectorDataFeeder : public engine::Component {
    GT_TYPE(ShootingRangeDirectorDataFeeder, engine::Component)
public:
    engine::Ref<engine::TimelinePlayer> introController;
    std::vector<engine::Ref<engine::Transform>> weaponHolders;
    engine::Ref<engine::GameObject> cacheMainCharacterSkin;
    engine::Event<> OnEndEvent;
    glm::vec3 originalPos{0};
    glm::quat originalRot{1, 0, 0, 0};

    // Drops every OnEndEvent subscriber and puts a copy of the chosen weapon in each holder.
    void SetUp();
    void IntroController_OnEndEvt(engine::TimelinePlayer* player);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
};
