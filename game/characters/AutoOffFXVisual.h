#pragma once
#include "game/characters/FXVisual.h"

// An effect that switches itself off offTime seconds after it was played (never with offTime 0).
class AutoOffFXVisual : public FXVisual {
    GT_TYPE(AutoOffFXVisual, FXVisual)
public:
    float offTime = 0;
    float currentTime = 0;

    void Play(const glm::vec3& position, float size) override;

protected:
    void Update() override;
};
