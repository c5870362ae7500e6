#pragma once
#include <glm/vec3.hpp>

// What a weapon hit: a surface or something that can be hurt.
enum class HitType : int { CONCRETE = 0, FLESH = 1 };

// The result of one weapon hit, presented by the weapon visuals.
struct HitResult {
    int Attacker = 0;
    int Victim = -1;  // -1 for a surface
    glm::vec3 hitPos{0};
    ::HitType HitType = HitType::CONCRETE;
};
