/*
 * Adjusts the global time scale from held keys, starting each frame from the current value so that
 * changes made elsewhere carry over.
 */
#include "game/framework/dev/TimeController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/framework/dev/DevTools.h"

GT_DEFINE_TYPE(TimeController, "TimeController") {
    t.Field("difference", &TimeController::difference);
}

void TimeController::Awake() {
    DevTools::Off(*this);
}

void TimeController::Update() {
    using engine::Input;
    using engine::KeyCode;
    float scale = engine::Time::TimeScale();
    // The step applies on each frame the key is held: at 60 frames a second, 0.01 changes the
    // scale by 0.6 per second.
    if (Input::GetKey(KeyCode::A)) scale -= difference;
    if (Input::GetKey(KeyCode::S)) scale += difference;
    // D is read last, so it wins over A and S.
    if (Input::GetKey(KeyCode::D)) scale = 1;
    engine::Time::SetTimeScale(std::clamp(scale, 0.0f, kMaxTimeScale));
}
