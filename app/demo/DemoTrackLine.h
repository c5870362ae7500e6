#pragma once
#include "engine/cinema/DollyTrack.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gridtown {

// Draws a dolly track with the LineRenderer beside it, sampled along the path so a smooth track
// shows its curve rather than the straight spans between waypoints.
class DemoTrackLine : public engine::Component {
    GT_TYPE(DemoTrackLine, engine::Component)
public:
    engine::Ref<engine::DollyTrack> track;
    int samples = 96;

protected:
    void Start() override;
};

}  // namespace gridtown
