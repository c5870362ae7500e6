#pragma once
#include <glm/vec3.hpp>

#include "game/npc/brain/MachineStatusState.h"

namespace engine {
class Asset;
class GameObject;
}
class CharacterInventory;
struct DetectRequestField;
class NPCBrainStateMachine;

namespace Core::AI {
class IStateMachine;
}

// Pieces the brain decisions and actions share.
namespace Core::AI::Implementation {

// The brain behind a machine; null (logged once per asset) for any other machine.
NPCBrainStateMachine* AsBrain(IStateMachine& machine, const engine::Asset& asset);

// A template without a component its graph uses is logged once per asset and template, not on
// every tick.
void LogMissingOnce(const engine::Asset& asset, const NPCBrainStateMachine& brain, const char* component);

// The player (the registry's local character) within the request's range; false without one.
bool DetectsPlayer(const engine::Asset& asset, NPCBrainStateMachine& brain, const DetectRequestField& request);

enum class EntityLookup { NotRegistered, Gone, Inactive, Found };
// An entity id through the registry: Gone when its object was destroyed, Inactive when it is
// switched off (a pooled NPC that left play).
EntityLookup LookupEntity(int id, engine::GameObject*& found);

// The zero vector for lengths of 1e-5 or less.
glm::vec3 SafeNormalize(const glm::vec3& v);
// Moves `from` toward `to` by at most maxStep (a straight step, reaching `to` when closer).
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep);

// Bare hands without a usable weapon; otherwise the first usable slot, and off dry firearms.
void ChooseWeapon(CharacterInventory& inventory);
// Draws a usable weapon for an NPC holding a melee one (the hostile mission NPCs).
void DrawWeaponIfMelee(CharacterInventory& inventory);

struct FightProfile {
    float distanceToAttack = 0;
    float Radius = 0;
    float ResetTime = 0;
    float RatioToAttackDistance = 0;
    // The pause after a melee strike: whole seconds 1-3 with every melee weapon, or 0.5-1.5 s
    // for a weapon and 1-3 s bare-handed.
    bool wholeSecondPauses = false;
};

// The common fight once the target is known and alive: chase beyond attack distance, shoot
// while shuffling or strike at intervals inside it. P target, A aim point, D = P - S.
void FightTarget(NPCBrainStateMachine& brain, MachineStatusState& state, const glm::vec3& P, const glm::vec3& A,
                 const glm::vec3& D, float delta, const FightProfile& profile);

// Lowers a countdown by delta while above 0, never leaving it below 0.
inline void CountDown(float& value, float delta) {
    if (value > 0) value -= delta;
    if (value < 0) value = 0;
}

}  // namespace Core::AI::Implementation
