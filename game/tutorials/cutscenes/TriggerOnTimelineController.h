#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/tutorials/cutscenes/DataInfor.h"

namespace engine {
class Camera;
}

// A mission scene's opening: each "TriggerSwap" signal shows the next notice card with the
// controls hidden; the signal after the last starts the mission clock and gives the controls,
// the camera and the HUD back.
class TriggerOnTimelineController : public engine::Component, public engine::ITimelineSignalReceiver {
    GT_TYPE(TriggerOnTimelineController, engine::Component)
public:
    std::shared_ptr<DataInfor> data;
    engine::Ref<engine::Camera> cam;
    std::shared_ptr<DataInfor> currentData;
    int index = 0;
    std::function<void()> OnChange;

    void TriggerSwap();
    void OnTimelineSignal(const std::string& name) override;

protected:
    void Start() override;

private:
    void ChangeInfor();
};
