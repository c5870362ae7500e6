#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Core::AI::Special {

class INPCHealth;

// Blood on a hit, the death sound, and an explosion when the dead NPC goes.
class SpecialNPCHealthGraphic : public engine::Component {
    GT_TYPE(SpecialNPCHealthGraphic, engine::Component)
public:
    std::string bloodFx;
    std::string explosionFx;
    std::string deathFx;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnHit(int attackIndex, float damage, glm::vec3 position);
    void OnDeath();
    void OnRemoved();
    engine::Ref<INPCHealth> objectHealth_;
};

}  // namespace Core::AI::Special
