#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class EnemyWavesController;
namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

enum class FadeType { FadeIn = 0, FadeOut = 1, FadeInOut = 2, FadeOutIn = 3 };

// The wave defence's HUD: the mission's name and description fade in and out at the start; then
// the clock, the enemies left and the next-wave notice mirror the scene's wave controller.
class ActivitiesUIManager : public engine::Component {
    GT_TYPE(ActivitiesUIManager, engine::Component)
public:
    engine::Ref<EnemyWavesController> _enemyWavesController;
    engine::Ref<engine::Text> missionName;
    engine::Ref<engine::Text> missionDescription;
    engine::Ref<engine::Text> noticeText;
    std::vector<engine::Ref<engine::Graphic>> elements;
    FadeType fadeType = FadeType::FadeInOut;
    float fadeTime = 1;
    engine::Ref<engine::Text> NumberEnemyOfWave;
    engine::Ref<engine::Text> Clock;
    engine::Ref<engine::Button> btnCloseDescription;

    bool isShowingDescription = false;
    engine::RoutineHandle fade;

    void OnTick(float elapsed);
    void OnSetInforWave(int left, int total);
    void OnNewWave(bool counting, float secondsLeft);

protected:
    void Start() override;

private:
    void SetOpacity(float a);
    engine::Routine FadeSequence();
    engine::Routine FadeIn();
    engine::Routine FadeOut();
};
