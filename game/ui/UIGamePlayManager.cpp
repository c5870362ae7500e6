#include "game/ui/UIGamePlayManager.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(UIGamePlayManager, "UIGamePlayManager") {
    t.Field("uIFade", &UIGamePlayManager::uIFade)
        .Field("_uICommandManager", &UIGamePlayManager::_uICommandManager);
}

UIGamePlayManager* UIGamePlayManager::Instance() {
    return engine::SceneSingleton<UIGamePlayManager>::Instance();
}
