#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/characters/FXVisual.h"

// The range's head-shot burst for the effect pool: every particle system of the effect plays at
// once, with a fully positional sound.
class HeadshotVisual : public FXVisual {
    GT_TYPE(HeadshotVisual, FXVisual)
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    void Initialize() override;
    // size is not used.
    void Play(const glm::vec3& position, float size) override;
    void Stop() override;
    bool IsActive() const override;
};
