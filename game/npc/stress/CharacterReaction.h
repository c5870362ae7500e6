#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/ReactionAnimAsset.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/npc/stress/CharacterReactionProfile.h"

class Character;
class CharacterCombat;
class IObjectHealth;

// An NPC's nerves: world events near it become stress by distance, the stress decays over time
// and every change is reported as a reaction level to the NPC's presentation.
class CharacterReaction : public CharacterComponent {
    GT_TYPE(CharacterReaction, CharacterComponent)
public:
    using ReactionType = ::ReactionType;
    static constexpr int kDefaultMaxStress = 120;
    static constexpr float kDefaultReduceTick = 3;
    static constexpr float kHighStressRatio = 0.8f;

    // Bands in order of increasing range; the first that reaches an event is used.
    std::vector<CharacterReactionProfile> profiles;
    float _currentReactionTime = 0;
    engine::Ref<Character> character;
    int MaxStressThreshold = kDefaultMaxStress;
    float ReduceStressTimeTick = kDefaultReduceTick;
    int ReducePointPerTick = 1;
    float radius = 0;
    float currentTimeTick = 0;
    int _currentStressThreshold = 0;
    float lastReactionTime = 1;

    engine::Event<ReactionType> OnReactionEvt;

    bool OnReaction() const { return _currentReactionTime > 0; }
    bool OnHighStress() const;
    bool IsSkipReaction() const { return isSkipReaction_; }
    void SetIsSkipReaction(bool value) { isSkipReaction_ = value; }
    bool ThreatDirect() const { return threatDirect_; }
    void SetThreatDirect(bool value) { threatDirect_ = value; }
    const glm::vec3& LastReactionPos() const { return lastReactionPos_; }
    void SetLastReactionPos(const glm::vec3& value) { lastReactionPos_ = value; }
    int CurrentStress() const { return _currentStressThreshold; }
    // The level the current stress maps to; false at zero or below.
    bool CurrentLevel(ReactionType& level) const;

    // Clears stress, countdowns and the skip flag, and resumes the own update that the flee and
    // attack actions pause, so a reused or escaped NPC calms down again.
    void Reset();
    // Gains stop at MaxStressThreshold: past ratio 1 nothing reads differently, and every point
    // beyond it would keep the NPC in its flight for another 3 s.
    void AddStressPoint(int point) { AddStress(point); }
    void OnRequestReaction(ReactionType type);
    // One countdown step with the given time, whatever the internal-update flag says.
    void ProcessUpdate(float delta);

    // The band that reaches distance d, or null.
    const CharacterReactionProfile* FindProfile(float d) const;

    void OnWorldEvent(ReactionEventType type, glm::vec3 position);
    void OnBulletEvent(glm::vec3 position);
    void OnAimEvent(int aimerId, int victimId);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AddStress(int point);
    bool IsDead() const;
    bool IsCombative() const;
    bool IsOnHit() const;
    void Report();
    void BeginReaction(const CharacterReactionProfile& band, const glm::vec3& position);

    glm::vec3 lastReactionPos_{0};
    bool isSkipReaction_ = false;
    bool threatDirect_ = false;
    bool subscribed_ = false;
    engine::Ref<CharacterCombat> combat_;
    engine::Ref<IObjectHealth> health_;
};
