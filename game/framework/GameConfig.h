#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/framework/GameWorldEvent.h"

// The pedestrians' reaction ratings. Plain data the configuration holds; the stress reactions
// that read it belong to the NPC subsystem.
struct DistanceBasedPoint {
    GT_RECORD(DistanceBasedPoint)
public:
    float Distance = 0;
    int RatingPoint = 0;
};

struct ReactionRating {
    GT_RECORD(ReactionRating)
public:
    ReactionEventType Type = ReactionEventType::HIT_PUNCH;
    std::vector<DistanceBasedPoint> points;

    // The RatingPoint of the first band whose Distance exceeds the distance between the two
    // positions; 0 past every band.
    int GetValidatedPoint(const glm::vec3& targetPosition, const glm::vec3& eventPosition) const;
};

struct ReactionConfig {
    GT_RECORD(ReactionConfig)
public:
    std::vector<ReactionRating> ratings;

    // The first rating of that type, or null.
    const ReactionRating* GetRating(ReactionEventType type) const;
};

struct CurrencyReduce {
    GT_RECORD(CurrencyReduce)
public:
    std::string idCurrency;
    float value = 0;
};

// The money taken at each death.
struct ReduceMoneyConfig {
    GT_RECORD(ReduceMoneyConfig)
public:
    ::CurrencyReduce CurrencyReduce;
};

// Turns a vehicle collision into damage or push.
struct VehicleHitConfig {
    GT_RECORD(VehicleHitConfig)
public:
    float VehicleHitRatio = 100;
    float DamagePerForceUnit = 5;

    // impulse / VehicleHitRatio * DamagePerForceUnit; 0 (logged) for a ratio of 0.
    float HitAmount(float impulseLength) const;
};

// Which world-event sources may register with the event director.
struct EventManagerConfig {
    GT_RECORD(EventManagerConfig)
public:
    enum Config : int { POPUP_EVENT = 1, LUCKY_EVENT = 2, SUDDEN_EVENT = 4 };
    Config Flag = Config(0);

    bool Allows(Config source) const { return (Flag & source) != 0; }
};

// The game-wide tuning, published by the settings manager when it starts.
class GameConfig : public engine::Asset {
    GT_TYPE(GameConfig, engine::Asset)
public:
    ReactionConfig Reaction;
    ReduceMoneyConfig ReduceMoney;
    VehicleHitConfig VehicleHit;
    ::EventManagerConfig EventManagerConfig;

    // Null until a configuration is initialised, and again once its asset is gone.
    static GameConfig* Instance() { return instance_.Get(); }
    static void SetInstance(GameConfig* config) { instance_ = config; }
    // Makes this the active configuration.
    void Initialize() { SetInstance(this); }
    // Warns once about reaction bands out of ascending order; they are used as given.
    void OnLoaded() override;

private:
    static engine::Ref<GameConfig> instance_;
};
