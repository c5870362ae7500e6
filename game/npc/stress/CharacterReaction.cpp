/*
 * Turns threats near a character into stress and raises a reaction whose level follows from it.
 * World, bullet and aim events arrive through the global GameWorldEvent handlers; distance bands
 * decide how much stress an event adds and how long the reaction lasts, and Report publishes the
 * resulting level. ProcessUpdate runs the reaction timer down and lets the stress decay. Awake
 * repairs the settings that later code divides by or reloads from, so it has to run before any
 * event is handled.
 */
#include "game/npc/stress/CharacterReaction.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterCombat.h"
#include "game/framework/GameConfig.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/IObjectHealth.h"

GT_DEFINE_TYPE(CharacterReactionProfile, "CharacterReactionProfile") {
    t.Field("ReactionTime", &CharacterReactionProfile::ReactionTime)
        .Field("DistanceRange", &CharacterReactionProfile::DistanceRange)
        .Field("StatusPoint", &CharacterReactionProfile::StatusPoint);
}

GT_DEFINE_TYPE(CharacterReaction, "CharacterReaction") {
    t.Field("profiles", &CharacterReaction::profiles)
        .Field("MaxStressThreshold", &CharacterReaction::MaxStressThreshold)
        .Field("ReduceStressTimeTick", &CharacterReaction::ReduceStressTimeTick)
        .Field("ReducePointPerTick", &CharacterReaction::ReducePointPerTick)
        .Field("radius", &CharacterReaction::radius)
        .Field("lastReactionTime", &CharacterReaction::lastReactionTime);
}

void CharacterReaction::Awake() {
    // The level ratio divides by the threshold and the decay reloads with the tick.
    if (MaxStressThreshold <= 0) {
        GT_CLOG_ERROR("MaxStressThreshold must be above 0, got " << MaxStressThreshold << "; using "
                                                                 << kDefaultMaxStress);
        MaxStressThreshold = kDefaultMaxStress;
    }
    if (ReduceStressTimeTick <= 0) {
        GT_CLOG_ERROR("ReduceStressTimeTick must be above 0, got " << ReduceStressTimeTick << "; using "
                                                                   << kDefaultReduceTick);
        ReduceStressTimeTick = kDefaultReduceTick;
    }
    // FindProfile takes the first match, so ranges should ascend. With 10 followed by 5, the
    // second band is never chosen. One warning is enough, hence the break.
    for (size_t i = 1; i < profiles.size(); ++i) {
        if (profiles[i].DistanceRange < profiles[i - 1].DistanceRange) {
            GT_CLOG_WARNING("profiles[" << i
                                        << "] reaches less far than the band before it; the first band "
                                           "that reaches an event is used");
            break;
        }
    }
}

void CharacterReaction::Start() {
    // The flag keeps the handlers from being added twice and tells OnDestroy whether there is
    // anything to remove.
    if (!subscribed_) {
        subscribed_ = true;
        GameWorldEvent::OnThreatEvent.Add(this, &CharacterReaction::OnBulletEvent);
        GameWorldEvent::OnBulletHitEvent.Add(this, &CharacterReaction::OnBulletEvent);
        GameWorldEvent::OnAimAtTarget.Add(this, &CharacterReaction::OnAimEvent);
        GameWorldEvent::OnReactionEvent.Add(this, &CharacterReaction::OnWorldEvent);
    }
    // Nothing has startled it yet: the scare is where it stands, so it keeps its facing.
    lastReactionPos_ = GetTransform().GetPosition();
    character = GetComponent<Character>();
    // Without a character both refs stay unset, and the dead, combative and on-hit checks then all
    // answer false.
    if (Character* c = character.Get()) {
        combat_ = c->CombatController();
        health_ = c->_health;
    }
}

void CharacterReaction::OnDestroy() {
    if (!subscribed_) return;
    GameWorldEvent::OnThreatEvent.Remove(this, &CharacterReaction::OnBulletEvent);
    GameWorldEvent::OnBulletHitEvent.Remove(this, &CharacterReaction::OnBulletEvent);
    GameWorldEvent::OnAimAtTarget.Remove(this, &CharacterReaction::OnAimEvent);
    GameWorldEvent::OnReactionEvent.Remove(this, &CharacterReaction::OnWorldEvent);
}

void CharacterReaction::Update() {
    // With the flag off, the timers advance only when ProcessUpdate is called directly.
    if (isInternalUpdate) ProcessUpdate(engine::Time::DeltaTime());
}

void CharacterReaction::ProcessUpdate(float delta) {
    if (_currentReactionTime > 0) _currentReactionTime -= delta;
    if (_currentReactionTime < 0) _currentReactionTime = 0;
    if (currentTimeTick > 0) currentTimeTick -= delta;
    // At most one reduction per call, however large the delta: with a tick of 1, a delta of 3
    // still takes off ReducePointPerTick once.
    if (currentTimeTick <= 0) {
        // No lower clamp: a big tick can take the stress below zero, where it stays.
        if (_currentStressThreshold >= 1) _currentStressThreshold -= ReducePointPerTick;
        currentTimeTick = ReduceStressTimeTick;
    }
}

bool CharacterReaction::OnHighStress() const {
    // Strictly above the ratio, whereas CurrentLevel already reports EXTREME at the ratio itself.
    return static_cast<float>(_currentStressThreshold) >
           kHighStressRatio * static_cast<float>(MaxStressThreshold);
}

// Clears stress and timers and hands the clock back to Update. The event subscriptions stay in
// place.
void CharacterReaction::Reset() {
    isSkipReaction_ = false;
    currentTimeTick = 0;
    _currentStressThreshold = 0;
    _currentReactionTime = 0;
    isInternalUpdate = true;
}

void CharacterReaction::OnRequestReaction(ReactionType type) {
    // Raises the requested type as it is, without looking at the stress or changing it.
    if (!isSkipReaction_) OnReactionEvt.Raise(type);
}

// With ranges 5, 10 and 20, a distance of 7 picks the second band, exactly 10 the third, and 25
// none. The pointer refers into profiles, so it must not outlive a change to that list.
const CharacterReactionProfile* CharacterReaction::FindProfile(float d) const {
    for (const CharacterReactionProfile& p : profiles)
        if (p.DistanceRange > d) return &p;
    return nullptr;
}

bool CharacterReaction::IsDead() const {
    const IObjectHealth* h = health_.Get();
    // A character without health counts as alive.
    return h && !h->IsAlive();
}

bool CharacterReaction::IsCombative() const {
    const CharacterCombat* c = combat_.Get();
    return c && c->IsCombative;
}

bool CharacterReaction::IsOnHit() const {
    const IObjectHealth* h = health_.Get();
    return h && h->IsOnHit();
}

void CharacterReaction::AddStress(int point) {
    const int before = _currentStressThreshold;
    _currentStressThreshold += point;
    // The cap limits the gain but never lowers what was there: with a maximum of 100, 90 plus 20
    // gives 100, while 120 plus 5 stays at 120. Negative points pass through unclamped.
    if (point > 0 && _currentStressThreshold > MaxStressThreshold)
        _currentStressThreshold = std::max(before, MaxStressThreshold);
}

void CharacterReaction::BeginReaction(const CharacterReactionProfile& band, const glm::vec3& position) {
    // Restarts the countdown that ProcessUpdate runs down; lastReactionTime keeps the full length.
    _currentReactionTime = band.ReactionTime;
    lastReactionTime = band.ReactionTime;
    lastReactionPos_ = position;
}

void CharacterReaction::OnWorldEvent(ReactionEventType type, glm::vec3 position) {
    // During a reaction or under high stress, world events are ignored altogether, while bullets
    // still add stress.
    if (IsDead() || IsCombative() || IsOnHit() || OnReaction() || OnHighStress()) return;
    const glm::vec3 here = GetTransform().GetPosition();
    // The band is optional: an event beyond every range can still add stress through its rating
    // below.
    if (const CharacterReactionProfile* band = FindProfile(engine::math::Distance(here, position))) {
        AddStress(band->StatusPoint);
        BeginReaction(*band, position);
    }
    // These points come on top of the band's, so one event can add stress twice.
    if (const GameConfig* config = GameConfig::Instance())
        if (const ReactionRating* rating = config->Reaction.GetRating(type))
            AddStress(rating->GetValidatedPoint(here, position));
    Report();
}

void CharacterReaction::OnBulletEvent(glm::vec3 position) {
    const CharacterReactionProfile* band =
        FindProfile(engine::math::Distance(GetTransform().GetPosition(), position));
    if (band) {
        if (IsDead() || IsCombative() || IsOnHit()) return;
        AddStress(band->StatusPoint);
        // Stress is added before this check, so shots during a reaction accumulate without
        // restarting its timer, moving the scare position or raising another event.
        if (OnReaction() || OnHighStress()) return;
        BeginReaction(*band, position);
    }
    Report();
}

void CharacterReaction::OnAimEvent(int aimerId, int victimId) {
    const Character* self = character.Get();
    // The event goes to every subscriber, so each one first checks that it is the victim.
    if (!self || victimId != self->id || IsDead() || IsCombative() || IsOnHit()) return;
    Entity* aimer = nullptr;
    EntityManager* registry = EntityManager::Instance();
    if (registry && registry->TryGetEntity(aimerId, aimer) && aimer) {
        const glm::vec3 from = aimer->GetTransform().GetPosition();
        if (engine::math::Distance(GetTransform().GetPosition(), from) < radius) {
            // Being aimed at from within radius marks a direct threat and moves the scare
            // position, but adds no stress and starts no reaction time.
            threatDirect_ = true;
            lastReactionPos_ = from;
            return;
        }
    }
    // Reached when the aimer cannot be found or stands at radius or farther.
    threatDirect_ = false;
}

bool CharacterReaction::CurrentLevel(ReactionType& level) const {
    const float ratio = static_cast<float>(_currentStressThreshold) / static_cast<float>(MaxStressThreshold);
    // Zero or negative stress has no level, and the out parameter is left untouched. With a
    // maximum of 100, a stress of 20 gives 0.2 and so MINOR.
    if (ratio <= 0) return false;
    level = ratio < 0.3f               ? ReactionType::MINOR
            : ratio < kHighStressRatio ? ReactionType::MILD
                                       : ReactionType::EXTREME;
    return true;
}

void CharacterReaction::Report() {
    ReactionType level{};
    if (CurrentLevel(level) && !isSkipReaction_) OnReactionEvt.Raise(level);
}
