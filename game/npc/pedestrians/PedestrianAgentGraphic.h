#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/characters/ComponentGraphic.h"
#include "game/characters/CrowdAnimAsset.h"

class EntityHealth;
class NPCActivityAnimationLibrary;
class NPCAnimator;
class PedestrianAgent;

// A pedestrian's own clips: crowd idles while its brain stands it in a crowd, scripted
// activities on command, and both cut short when it is hit.
class PedestrianAgentGraphic : public ComponentGraphic {
    GT_TYPE(PedestrianAgentGraphic, ComponentGraphic)
public:
    // A fresh crowd clip is drawn this long before the playing one ends.
    static constexpr float kCrowdLeadTime = 0.2f;
    static constexpr int kActivityLayer = 3;
    static constexpr int kCrowdLayer = 4;

    engine::Ref<PedestrianAgent> pedestrianAgent;
    engine::Ref<NPCAnimator> animator;
    std::shared_ptr<CrowdAnimAsset> crowdAnim;
    std::shared_ptr<NPCActivityAnimationLibrary> data;
    engine::Ref<EntityHealth> characterHealth;
    bool isFemale = false;

    bool OnCrowd() const { return onCrowd_; }
    const CrowdSetting* Setting() const { return setting_; }
    int RandomIndex() const { return randomIndex_; }
    float CurrentRandomTime() const { return currentRandomTime_; }

    void OnCrowdEvent(int crowdType);
    void OnPlayActivity(const std::string& key, float normalizeTime);
    void OnStopActivity();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnHit(int attackIndex, float damage, glm::vec3 position);

    const CrowdSetting* setting_ = nullptr;
    int randomIndex_ = 0;
    float currentRandomTime_ = 0;
    bool onCrowd_ = false;
};
