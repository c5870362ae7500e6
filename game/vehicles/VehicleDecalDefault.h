#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CustomizeVehicleTextureGenerator;

// A parked car's decal: once the scene's item helpers are there, bakes the decal mask with the
// car's paint colour and the two decal colours into a slot of the shared paint generator and
// shows the result on the paintable renderers. Without helpers the plain paint stays.
class VehicleDecalDefault : public engine::Component {
    GT_TYPE(VehicleDecalDefault, engine::Component)
public:
    // Address of the mask: red takes the first colour, green the second, black the paint.
    std::string decalMask;
    engine::Color firstColor{0.8f, 0.1f, 0.1f, 1};
    engine::Color secondColor{1, 1, 1, 1};

    // This car's generator slot; 0 until baked.
    int64_t Slot() const { return slot_; }
    bool Bake();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine BakeWhenReady();

    int64_t slot_ = 0;
    std::shared_ptr<CustomizeVehicleTextureGenerator> generator_;
};
