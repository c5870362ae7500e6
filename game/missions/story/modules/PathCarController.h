#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Drives a lead car along its path points, one after another, while the mission lets it move;
// the chase has arrived once the car has finished the path and the player is at the final point.
class PathCarController : public engine::Component {
    GT_TYPE(PathCarController, engine::Component)
public:
    static constexpr float kReachPoint = 1;
    static constexpr float kLastPoint = 0.1f;
    static constexpr float kPlayerAtFinal = 3;
    static constexpr float kMarkerHeight = 1;

    engine::Ref<engine::Transform> autoCar;
    float speedRun = 8;
    float speedRotate = 3;
    engine::Ref<engine::Transform> HUD;
    std::vector<engine::Ref<engine::Transform>> path;
    std::vector<engine::Ref<engine::Transform>> listPoint;
    engine::Ref<engine::Transform> currentPoint;
    int index = 0;
    bool isMove = false;
    bool isDone = false;

    engine::Transform* targetCar() const { return autoCar.Get(); }
    bool isCame() const { return isCame_; }
    void isCame(bool value) { isCame_ = value; }

    void Init();
    void CustomUpdate(engine::Transform* finalPoint);
    void AutoMoveToPath(engine::Transform* finalPoint);
    bool IsCameCurrentPoint() const;
    bool IsThisPoint(const engine::Transform* point) const { return point && currentPoint.Get() == point; }
    // Path points that still exist; a path of none cannot be driven.
    bool HasPath() const;

private:
    bool isCame_ = false;
};
