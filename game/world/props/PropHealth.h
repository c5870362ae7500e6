#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/framework/entity/IObjectHealth.h"

class DestructibleObject;

// What the prop healths share: the events, the owner's element index as ID, never "on hit".
class PropHealth : public engine::Component, public IObjectHealth {
    GT_TYPE(PropHealth, engine::Component)
public:
    engine::Event<>& OnDeathEvt() override { return onDeathEvt_; }
    engine::Event<>& OnReset() override { return onReset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return onHitEvent_; }
    int ID() const override;
    bool IsOnHit() const override { return false; }

    // Full health, then OnReset.
    virtual void ResetHealth() = 0;
    // Links the logic component on the same object, then ResetHealth.
    virtual void Initialize() = 0;

protected:
    virtual const DestructibleObject* Owner() const = 0;
    // A maximum of 0 or less counts as 1, said once per component.
    template <class T>
    T UsableMax(T maxHP) {
        if (maxHP > 0) return maxHP;
        if (!warnedMax_) {
            warnedMax_ = true;
            LogBadMax(static_cast<double>(maxHP));
        }
        return T(1);
    }

    engine::Event<> onDeathEvt_;
    engine::Event<> onReset_;
    engine::Event<int, float, glm::vec3> onHitEvent_;

private:
    void LogBadMax(double value) const;
    bool warnedMax_ = false;
};
