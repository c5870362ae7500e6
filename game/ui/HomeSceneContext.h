#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/ui/HomeScene.h"

// Binds the home screen's coins to the saved profile.
class HomeSceneContext : public engine::Component {
    GT_TYPE(HomeSceneContext, engine::Component)
public:
    engine::Ref<HomeScene> homeScene;

    void Initialize();
    void UpdateCurrency();

protected:
    void OnDestroy() override;
};
