#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace BrickBracker {

// A numbered box: each ball hit takes one point; at none it goes.
class Box : public engine::Component {
    GT_TYPE(Box, engine::Component)
public:
    static constexpr int kHp = 10;

    int hp = kHp;
    engine::Ref<engine::Text> textMesh;
    engine::Event<Box*> OnDeath;

    void Init();
    void ReduceHp(int amount);
    void ShowHp();
};

}  // namespace BrickBracker
