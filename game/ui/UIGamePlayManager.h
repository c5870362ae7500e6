#pragma once
#include "engine/core/Component.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/ui/UICommandManager.h"
#include "game/ui/UIFade.h"

// The gameplay HUD root. So far only what the command queue and the fade commands reach.
class UIGamePlayManager : public engine::Component, public IGameplayHUD {
    GT_TYPE(UIGamePlayManager, engine::Component)
public:
    static UIGamePlayManager* Instance();

    engine::Ref<UIFade> uIFade;
    engine::Ref<UICommandManager> _uICommandManager;

    IObjectActivator* GetUICommandManager() const override { return _uICommandManager.Get(); }
};
