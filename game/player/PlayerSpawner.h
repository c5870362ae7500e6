#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/framework/profile/SavePointPlayer.h"
#include "game/framework/profile/WeaponInventoryPlayer.h"

class Character;
class CharacterInventory;
class PlayerCarController;
class IGameplayHUD;
class PlayerCharacterController;
class PointTrafficFollow;
class RevivePlayerController;

// Lives in the gameplay scene. At creation it restores the weapon profile, reads the save point,
// creates the player's character at the nearest spawn point and wires it up; it saves the save
// point and the weapon profile, and respawns the player after death.
class PlayerSpawner : public engine::Component {
    GT_TYPE(PlayerSpawner, engine::Component)
public:
    static PlayerSpawner* Instance();

    WeaponInventoryPlayer weaponInventory;
    engine::TemplateRef DefaultPlayer;
    // Not used: the preference key is fixed.
    std::string SavePoint;
    ::SavePointPlayer savePointPlayer;
    std::vector<engine::Ref<engine::Transform>> ListPoints;
    engine::Ref<RevivePlayerController> revivePlayerController;
    engine::Ref<PlayerCharacterController> playerCharacterController;
    engine::Ref<PlayerCarController> playerCarController;
    engine::Ref<PointTrafficFollow> pointTrafficFollow;
    engine::Ref<engine::Transform> defaultSpawnPoint;
    // Given once through the inventory while the weapon profile holds no weapon (a first run).
    std::string StartWeapon;
    float delayTime = 5;
    bool saveflag = false;
    float timesave = 10;
    float currenttimesave = 0;

    // After each new player character is created, before it is wired up.
    engine::Event<> OnSpawnPlayer;
    // When a respawn starts.
    engine::Event<> OnDespawnPlayer;

    engine::GameObject* _player() const { return player_.Get(); }
    bool isRespawnDone() const { return isRespawnDone_; }

    void Initialize();
    void SpawnCharacterPlayer(float x, float y, float z);
    void SpawnCharacterPlayer(const glm::vec3& position) {
        SpawnCharacterPlayer(position.x, position.y, position.z);
    }
    // The listed transform nearest to position; the earlier one on a tie. An empty list (or one of
    // destroyed transforms only) gives position back.
    static glm::vec3 FindNearPoint(const glm::vec3& position,
                                   const std::vector<engine::Ref<engine::Transform>>& points);
    void SpawnRandomPoint();
    void RespawnAfterDie(std::function<void(float)> currentTick);
    // Copies the player's position into the record and stores it; nothing without a player.
    void SavePointPlayer();

    // The weapon profile.
    void LoadWeaponProfile();
    void GetWeaponequip(CharacterInventory& inventory);
    void GetEventInventoryPlayer(CharacterInventory& inventory);
    void RemoveEventInventoryPlayer();
    void AddidWeapon(const std::string& id, int ammo);
    void SetAmmo(const std::string& id, int ammo);
    void SaveWeaponProfile();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void ReadSavePoint();
    void SetUpPlayer(engine::GameObject& player);
    // The HUD's weapon, ammo, health, death-popup and interact displays.
    void WireHud(IGameplayHUD& hud, Character* character);
    CharacterInventory* PlayerInventory() const;
    bool ProfileHoldsWeapon() const;
    void GrantStartWeapon(CharacterInventory& inventory);
    engine::Routine TrackPoint();
    engine::Routine Respawn(std::function<void(float)> currentTick);
    engine::Routine SpawnAfterDelay(glm::vec3 position);

    engine::Ref<engine::GameObject> player_;
    bool isRespawnDone_ = false;
    bool initialized_ = false;
};
