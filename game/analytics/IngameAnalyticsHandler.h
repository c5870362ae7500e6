#pragma once
#include <string>

#include "engine/core/Component.h"

// Sends the tutorial chapters, feature hints and shop-tutorial shops the player finishes, in every
// scene it lives in.
class IngameAnalyticsHandler : public engine::Component {
    GT_TYPE(IngameAnalyticsHandler, engine::Component)
public:
    void CutsceneAndTutorialManager_OnCutSceneCompleteBigStep(int step);
    void HintModuleVer2_OnFinishHinted(const std::string& hintId);
    void MainMenuTutorial_OnMainMenuTutorialFinish(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;
};
