#pragma once
#include "engine/cinema/DollyTrack.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Rides a dolly track: each frame it moves speed units along it and places its transform on the
// track, facing along it. Without a track it stays put.
class DollyCart : public Component {
    GT_TYPE(DollyCart, Component)
public:
    Ref<DollyTrack> track;
    PathUnits positionUnits = PathUnits::Distance;
    float position = 0;
    float speed = 0;  // position units per second

    // Places the cart at its position now (also done every frame).
    void SetCartPosition(float pos);

protected:
    void Update() override;
};

}  // namespace engine
