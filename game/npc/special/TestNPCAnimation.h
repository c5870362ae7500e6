#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class NPCBrainStateMachine;
class WeaponData;

// A developer tool for an NPC's weapon clips: F2 puts the weapon in its hands and keeps it
// raised, aimed at `AimTarget`.
class TestNPCAnimation : public engine::Component {
    GT_TYPE(TestNPCAnimation, engine::Component)
public:
    // Long enough that the weapon never lowers during a session.
    static constexpr float kRaisedForever = 100000000.0f;

    engine::Ref<NPCBrainStateMachine> machine;
    std::shared_ptr<WeaponData> targetWeaponData;
    engine::Ref<engine::Transform> AimTarget;

    // What F2 does; false (logged) when the weapon cannot be taken.
    bool EquipTargetWeapon();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
