#pragma once
#include "engine/core/Component.h"
#include "game/minigames/brick_breaker/Pool.h"

namespace BrickBracker {

class PoolManager : public engine::Component {
    GT_TYPE(PoolManager, engine::Component)
public:
    static PoolManager* Instance();

    Pool pooling;  // balls
    Pool poolbox;  // boxes

    // The first copy not in use, switched on; a new one when all are taken.
    engine::GameObject* Take(Pool& pool);

protected:
    void Start() override;

private:
    engine::GameObject* MakeCopy(Pool& pool);
    bool filled_ = false;
    void Fill();
};

}  // namespace BrickBracker
