#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"

namespace engine {
class Transform;
}

// The kind of a world reaction, read by the pedestrians' stress reactions.
enum class ReactionEventType : int {
    HIT_PUNCH = 0,
    GUN_FIRE = 1,
    KILL = 2,
    CAR_HIT = 3,
    EXPLOSION = 4,
    POLICE_APPEAR = 5
};

// Things that happen in the world. Ids are entity ids unless they are strings. Subscriptions
// bound to an object end with it, so a destroyed subscriber is never reached.
class GameWorldEvent {
public:
    static engine::Event<ReactionEventType, glm::vec3> OnReactionEvent;
    static engine::Event<glm::vec3> OnThreatEvent;
    static engine::Event<glm::vec3> OnBulletHitEvent;
    // No publisher: explosions reach listeners as EXPLOSION reactions.
    static engine::Event<glm::vec3, float> OnExplosionEvent;
    static engine::Event<int, int> OnKillEvent;              // killer, victim
    static engine::Event<int> OnHitPoliceEvent;              // attacker
    static engine::Event<int, int> OnVehicleDestroyEvent;    // attacker, seat id (-1 without a seat)
    static engine::Event<int, int> OnVehicleTheftEvent;      // seat id, thief
    static engine::Event<int, int> OnInteractWithItemEvent;  // interactive id, interactor's character id
    static engine::Event<int, int> OnAimAtTarget;            // aiming character, target
    static engine::Event<engine::Transform*, const std::string&> OnSpawnRagDoll;  // body, ragdoll id
    static engine::Event<const std::vector<std::string>&, const std::string&>
        OnPlayIntroEvent;  // keys, navigation id
    static engine::Event<const std::string&> OnTeleportEvent;
    static engine::Event<const std::string&> OnLoadTargetAddictiveScene;
    static engine::Event<const std::string&> OnStopIntro;
    static engine::Event<int, int> OnVehicleHitEvent;  // seat id, victim
    static engine::Event<const std::vector<std::string>&> OnReceivedItemEvt;
    static engine::Event<bool> OnIntroPlaying;
    static engine::Event<bool> OnHintPlayingEvt;

    // Drops the subscribers of every event except OnThreatEvent, OnHitPoliceEvent,
    // OnTeleportEvent and OnHintPlayingEvt.
    static void ClearEvent();
};
