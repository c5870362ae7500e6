#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A point that follows the player (the traffic system's focus).
class PointTrafficFollow : public engine::Component {
    GT_TYPE(PointTrafficFollow, engine::Component)
public:
    engine::Ref<engine::GameObject> PointFollow;

    void SetPointFollow(engine::GameObject* obj) { PointFollow = obj; }

protected:
    void Update() override;
};
