#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/missions/side/DataOfMission.h"
#include "game/missions/side/ISystemOfMission.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// A city mission point: a trigger under a marker. While the marker shows, walking in on foot
// offers the point's mission. An enabled collider means the point is still available.
class RegisterMission : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(RegisterMission, engine::Component)
public:
    std::shared_ptr<MissionCore::DataOfMission> mission;
    engine::Ref<engine::GameObject> missionFX;
    bool isActive = false;

    // 0 go-to, 1 kill target, 2 survival, -1 anything else; set at start.
    int missionType() const { return missionType_; }
    // The collider exists and is enabled.
    bool canActive() const;
    engine::Collider* collider() const { return collider_.Get(); }
    // False for a point without an asset or whose asset makes no mission: never shown.
    bool CanOffer() const { return !refused_; }

    void ActiveVisual(bool value);
    void ActiveThisPoint();
    void SetStatus(const std::string& id, MissionCore::IMissionForm::Status status);
    void TurnOffThisObj(const std::string& id);
    static int GetMissionType(const MissionCore::DataOfMission* data);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void HideMarker();

    int missionType_ = -1;
    std::string missionId_;
    engine::Ref<engine::Collider> collider_;
    engine::Ref<MissionCore::ISystemOfMission> service_;
    bool refused_ = false;  // logged once: no asset, or it generates nothing
};
