#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The survival HUD: kills, the clock and the next-wave notice, fed by the mission that shows it.
class DefendMissionUIController : public engine::Component {
    GT_TYPE(DefendMissionUIController, engine::Component)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> Wave;
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::Text> Notice;

    void SetStatusContent(bool value);
    void SetKillCounter(int killCounter);
    void SetTime(float totalSeconds);
    void SetNotice(bool turnOn, float currentTimeTicker);
};
