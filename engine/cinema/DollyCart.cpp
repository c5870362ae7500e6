/*
 * Moves a transform along a dolly track. Update advances the position by speed and passes it to
 * SetCartPosition, which brings it into the track's range, stores it and sets the pose from it.
 */
#include "engine/cinema/DollyCart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(DollyCart, "DollyCart") {
    t.Field("track", &DollyCart::track);
    t.Field("positionUnits", &DollyCart::positionUnits);
    t.Field("position", &DollyCart::position);
    t.Field("speed", &DollyCart::speed);
}

void DollyCart::SetCartPosition(float pos) {
    DollyTrack* path = track.Get();
    if (!path) return;
    // The corrected value is stored, so the position cannot grow without bound: on a looped track
    // of length 10, 12 becomes 2, while an open track holds the cart at 10.
    position = path->StandardizeUnit(pos, positionUnits);
    GetTransform().SetPositionAndRotation(path->EvaluatePositionAtUnit(position, positionUnits),
                                          path->EvaluateOrientationAtUnit(position, positionUnits));
}

void DollyCart::Update() {
    SetCartPosition(position + speed * Time::DeltaTime());
}

}  // namespace engine
