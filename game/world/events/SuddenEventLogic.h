#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/spatial/KdTree.h"
#include "game/world/events/ISuddenEvent.h"

// A kind of sudden event: where its objects may appear, which pooled templates they are, how
// many at most, how long it lasts, its sound and warning, and its cool-down.
class SuddenEventLogic : public engine::Asset, public ISuddenEvent {
    GT_TYPE(SuddenEventLogic, engine::Asset)
public:
    static constexpr float kRayHeight = 50;
    static constexpr float kRayLength = 100;
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t kGroundMask = ~(1u << 2);

    std::string eventName;
    std::vector<glm::vec3> ViableSpawnPoints;
    std::vector<std::string> Templates;
    // One more than the most objects one run places.
    int spawnNumber = 2;
    float eventTime = 60;
    std::string eventSound;
    bool hasWarning = false;
    float CooldownTimer = 30;

    const std::string& EventName() const override { return eventName; }
    void Execute(IObjectManager& manager, const glm::vec3& refPoint) override;
    float EventTime() const override { return eventTime; }
    bool HasWarning() const override { return hasWarning; }
    const std::string& EventSound() const override { return eventSound; }

    void OnLoaded() override;

private:
    engine::KdTree tree_;
    engine::KdTree::Query query_;
    std::vector<size_t> found_;
};
