#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/render_tools/CullingSystem.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The game's door to the culling system on the same object.
class GameplayCullingSystem : public engine::Component {
    GT_TYPE(GameplayCullingSystem, engine::Component)
public:
    // The instance registered at creation; null before (never searched for).
    static GameplayCullingSystem* Instance() { return instance.Get(); }

    void AddCullObject(CullableObject* cullable);
    void RemoveCullObject(CullableObject* cullable);
    void SetTargetTrackPoint(engine::Transform* tf);
    CullingSystem* GetCullingSystem() const { return _cullingsystem.Get(); }

    // The gameplay camera (the camera manager's target camera), polled once per frame from
    // Start until it gives one. Unset: the culling system keeps its own camera.
    static inline std::function<engine::Camera*()> CameraSource;

    engine::Ref<CullingSystem> _cullingsystem;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine WaitForCamera();
    static inline engine::Ref<GameplayCullingSystem> instance;
};
