#pragma once
#include "engine/core/Component.h"

// A thrown pedestrian's ragdoll: hands the hijacker back to the pedestrian's health when it gets
// up, tells its traffic driver, and puts the pedestrian back in the pool a while after.
class RagdollMechanic : public engine::Component {
    GT_TYPE(RagdollMechanic, engine::Component)
public:
    int LastAttackerId = 0;
    bool HijackDriver = false;
    float returnToPoolTime = 30;

    void SetRagdollLayer(int targetLayer);
    void OnThrown();
    void OnGetUp();
    bool IsDown() const { return down_; }

protected:
    void Update() override;

private:
    bool down_ = false;
    bool wasGettingUp_ = false;
    float standing_ = -1;
};
