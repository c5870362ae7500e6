/*
 * Defines the static events through which publishers and listeners in the world meet without
 * knowing each other. Because they are static, they outlive a scene, and ClearEvent drops the
 * subscribers of most of them in one call.
 */
#include "game/framework/GameWorldEvent.h"

engine::Event<ReactionEventType, glm::vec3> GameWorldEvent::OnReactionEvent;
engine::Event<glm::vec3> GameWorldEvent::OnThreatEvent;
engine::Event<glm::vec3> GameWorldEvent::OnBulletHitEvent;
engine::Event<glm::vec3, float> GameWorldEvent::OnExplosionEvent;
engine::Event<int, int> GameWorldEvent::OnKillEvent;
engine::Event<int> GameWorldEvent::OnHitPoliceEvent;
engine::Event<int, int> GameWorldEvent::OnVehicleDestroyEvent;
engine::Event<int, int> GameWorldEvent::OnVehicleTheftEvent;
engine::Event<int, int> GameWorldEvent::OnInteractWithItemEvent;
engine::Event<int, int> GameWorldEvent::OnAimAtTarget;
// The id is handed over by reference, so a listener that needs it later should keep a copy.
engine::Event<engine::Transform*, const std::string&> GameWorldEvent::OnSpawnRagDoll;
engine::Event<const std::vector<std::string>&, const std::string&> GameWorldEvent::OnPlayIntroEvent;
engine::Event<const std::string&> GameWorldEvent::OnTeleportEvent;
engine::Event<const std::string&> GameWorldEvent::OnLoadTargetAddictiveScene;
engine::Event<const std::string&> GameWorldEvent::OnStopIntro;
engine::Event<int, int> GameWorldEvent::OnVehicleHitEvent;
engine::Event<const std::vector<std::string>&> GameWorldEvent::OnReceivedItemEvt;
engine::Event<bool> GameWorldEvent::OnIntroPlaying;
engine::Event<bool> GameWorldEvent::OnHintPlayingEvt;

// The list is kept by hand: a new event keeps its subscribers through this call unless a line is
// added here. Subscribers that are still wanted afterwards have to subscribe again.
void GameWorldEvent::ClearEvent() {
    OnReactionEvent.Clear();
    OnBulletHitEvent.Clear();
    OnExplosionEvent.Clear();
    OnKillEvent.Clear();
    OnVehicleDestroyEvent.Clear();
    OnVehicleTheftEvent.Clear();
    OnInteractWithItemEvent.Clear();
    OnAimAtTarget.Clear();
    OnSpawnRagDoll.Clear();
    OnPlayIntroEvent.Clear();
    OnLoadTargetAddictiveScene.Clear();
    OnStopIntro.Clear();
    OnVehicleHitEvent.Clear();
    OnReceivedItemEvt.Clear();
    OnIntroPlaying.Clear();
}
