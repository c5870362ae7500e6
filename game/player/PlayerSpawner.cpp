/*
 * Creates the player, connects it to the rest of the game and carries its position and weapons
 * from one session to the next. Initialize reads the profile and the save point once and does the
 * first spawn; later spawns, after a death or at a random point, go through the same
 * SpawnCharacterPlayer and SetUpPlayer. Between spawns weaponInventory is the working copy of the
 * weapons: inventory events update it, LateUpdate writes it to the profile, and a new player is
 * armed from it.
 */
#include "game/player/PlayerSpawner.h"
#include "game/player/PlayerPedestrianHooks.h"
#include "game/player/PlayerPoliceHooks.h"

#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/framework/PointTrafficFollow.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/profile/SavedRecord.h"
#include "game/player/RevivePlayerController.h"
#include "game/render_tools/GameplayCullingSystem.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/world/AudioListenerFollowCommand.h"

GT_DEFINE_TYPE(PlayerSpawner, "PlayerSpawner") {
    t.Field("weaponInventory", &PlayerSpawner::weaponInventory)
        .Field("DefaultPlayer", &PlayerSpawner::DefaultPlayer)
        .Field("SavePoint", &PlayerSpawner::SavePoint)
        .Field("ListPoints", &PlayerSpawner::ListPoints)
        .Field("revivePlayerController", &PlayerSpawner::revivePlayerController)
        .Field("playerCharacterController", &PlayerSpawner::playerCharacterController)
        .Field("playerCarController", &PlayerSpawner::playerCarController)
        .Field("pointTrafficFollow", &PlayerSpawner::pointTrafficFollow)
        .Field("defaultSpawnPoint", &PlayerSpawner::defaultSpawnPoint)
        .Field("StartWeapon", &PlayerSpawner::StartWeapon)
        .Field("delayTime", &PlayerSpawner::delayTime)
        .Field("timesave", &PlayerSpawner::timesave);
}

PlayerSpawner* PlayerSpawner::Instance() {
    return engine::SceneSingleton<PlayerSpawner>::Instance();
}

// Returns the position of the nearest live point, or the given position unchanged when there is
// none. For a position at the origin and points 5, 3 and 3 m away, the second point wins.
glm::vec3 PlayerSpawner::FindNearPoint(const glm::vec3& position,
                                       const std::vector<engine::Ref<engine::Transform>>& points) {
    glm::vec3 best = position;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : points) {
        engine::Transform* t = ref.Get();
        if (!t) continue;
        const glm::vec3 p = t->GetPosition();
        const float d = glm::distance(p, position);
        // Strictly nearer only: on a tie the earlier point stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void PlayerSpawner::Awake() {
    engine::Scene* own = GetGameObject().GetScene();
    engine::World* world = engine::World::Current();
    // Without an own scene or a world there is no load to wait for, so setup runs at once, as it
    // does in a scene that is already loaded.
    if (!own || own->IsLoaded() || !world) {
        Initialize();
        return;
    }
    // While its scene is still being built the scene's singletons cannot be found and new objects
    // would land in the outgoing scene: set up as soon as the build completes, before any Start.
    world->Scenes().SceneLoaded.Add(this, [this, own](engine::Scene* scene, engine::LoadSceneMode) {
        // The event also reports other scenes, which must not trigger the setup.
        if (scene == own) Initialize();
    });
}

void PlayerSpawner::Initialize() {
    // Setup has to run once: LoadWeaponProfile appends to its lists, so a second pass would double
    // the weapons.
    if (initialized_) return;
    initialized_ = true;
    // The profile and the save point come before the spawn, which uses both: the weapons for the
    // give-back and the point for the position.
    LoadWeaponProfile();
    ReadSavePoint();
    SpawnCharacterPlayer(savePointPlayer.PointSpawn);
    isRespawnDone_ = true;
    // Passes null when the spawn produced no player.
    if (PlayerPoliceHooks::initialize)
        PlayerPoliceHooks::initialize(player_ ? player_->GetComponent<Character>() : nullptr);
    if (IGameplayHUD* hud = engine::SceneSingleton<IGameplayHUD>::Instance()) hud->Initialize();
    // Replaces whatever the content set in this field with the component on this object.
    revivePlayerController = GetComponent<RevivePlayerController>();
    if (RevivePlayerController* revive = revivePlayerController.Get()) revive->Initialize();
}

void PlayerSpawner::ReadSavePoint() {
    glm::vec3 start = defaultSpawnPoint ? defaultSpawnPoint->GetPosition() : GetTransform().GetPosition();
    // Inside the class the plain name means the member function, so the record type needs the
    // leading colons.
    savePointPlayer = ::SavePointPlayer(start.x, start.y, start.z);
    if (engine::Prefs::IsInstalled()) {
        ::SavePointPlayer stored;
        std::string error;
        switch (SavedRecord::Read(::SavePointPlayer::kPrefKey, stored, &error)) {
            case SavedRecord::ReadResult::Read:
            case SavedRecord::ReadResult::Restored:
                savePointPlayer = stored;
                break;
            case SavedRecord::ReadResult::Unreadable:
                GT_CLOG_WARNING("the stored " << ::SavePointPlayer::kPrefKey << " cannot be read ("
                                                            << error << "); the default spawn point is used");
                break;
            // An absent record is no error: the default point stays, without a log line.
            case SavedRecord::ReadResult::Absent:
                break;
        }
    }
    // Stored and default positions alike are moved to the nearest listed point, so the player
    // starts on a spawn point and not at the exact place of the last save. With no points the
    // position stays as it is.
    savePointPlayer.PointSpawn = FindNearPoint(savePointPlayer.PointSpawn, ListPoints);
}

void PlayerSpawner::SpawnCharacterPlayer(float x, float y, float z) {
    // The old player goes first. The handlers are removed while player_ still leads to its
    // inventory, and the reference is cleared so that a failed creation below leaves no player
    // instead of a stale one.
    if (engine::GameObject* old = player_.Get()) {
        RemoveEventInventoryPlayer();
        engine::World::Destroy(old);
        player_.Reset();
    }
    GT_CFAIL_IF(DefaultPlayer.Empty(), "no player template (DefaultPlayer) set");
    // The quaternion takes w first, so this is no rotation.
    engine::GameObject* player =
        engine::Instantiate(DefaultPlayer, glm::vec3(x, y, z), glm::quat(1, 0, 0, 0), nullptr, false);
    GT_CFAIL_IF(!player, "the player template '" << DefaultPlayer.address << "' could not be created");
    // Set before the event and the setup, because PlayerInventory and the handlers that use it
    // reach the new player through this reference.
    player_ = player;
    Character* character = player->GetComponent<Character>();
    // The character is initialised before the object is activated and before OnSpawnPlayer tells
    // listeners about it.
    if (character)
        character->Initialize();
    else
        GT_CLOG_ERROR("the player template '" << DefaultPlayer.address << "' has no Character");
    player->SetActive(true);
    OnSpawnPlayer.Raise();
    SetUpPlayer(*player);
}

// Connects a fresh player to the input controller, registry, HUD, cameras and weapons; runs at
// every spawn, as these would otherwise still refer to the player just removed. character may be
// null, and the steps that need it are then skipped or handed null.
void PlayerSpawner::SetUpPlayer(engine::GameObject& player) {
    Character* character = player.GetComponent<Character>();
    if (PlayerCharacterController* controller = playerCharacterController.Get())
        controller->SetCharacter(&player);
    if (EntityManager* registry = EntityManager::Instance()) registry->SetLocalCharacter(character);
    IGameplayHUD* hud = engine::SceneSingleton<IGameplayHUD>::Instance();
    CharacterInventory* inventory = character ? character->InventoryController() : nullptr;
    // Wired before the weapons are given back, so that events raised by the give-back can reach
    // the HUD.
    if (hud) WireHud(*hud, character);
    if (PointTrafficFollow* follow = pointTrafficFollow.Get()) follow->PointFollow = &player;
    // Bound to the inventory, so it ends when this player is removed.
    if (hud && inventory)
        hud->OnBuyAmmoEvent().Add(
            inventory, [inventory](const std::string& id, int count) { inventory->AddAmmo(id, count); });
    engine::Transform& root = player.GetTransform();
    engine::Transform* points = root.GetChild(1);
    if (CameraManager* cameras = CameraManager::Instance()) {
        if (points && points->GetChild(0) && points->GetChild(1))
            cameras->SetTPSCamera(points->GetChild(0), points->GetChild(1));
        else
            GT_CLOG_ERROR("the player's second child must hold the look-at and follow points");
    }
    if (CommandManager* commands = CommandManager::Instance()) {
        auto listener = std::make_shared<AudioListenerFollowCommand>();
        listener->tfs = &root;
        commands->AddCommand(listener);
    }
    if (inventory) {
        GetWeaponequip(*inventory);
        // After the give-back, so giving the weapons back does not mark the profile for saving.
        GetEventInventoryPlayer(*inventory);
        // After the subscriptions, so the profile records the weapon and follows its ammunition.
        if (!ProfileHoldsWeapon()) GrantStartWeapon(*inventory);
    }
    // The hooks are empty until another library installs them, and calling an empty std::function
    // would throw.
    if (StoryMissionHooks::setPlayer) StoryMissionHooks::setPlayer(character);
    if (PlayerPoliceHooks::resetRating) PlayerPoliceHooks::resetRating(character);
    if (PlayerPedestrianHooks::resetPopulation) PlayerPedestrianHooks::resetPopulation(&root);
    if (inventory) inventory->Initialize();
    // The rest needs singletons that may not exist yet, so it waits in a routine and does not hold
    // up the spawn.
    StartRoutine(TrackPoint());
}

// Subscribes the HUD to the character's weapon, health and interaction events. The events belong
// to this character's components, so every new player has to be wired again.
void PlayerSpawner::WireHud(IGameplayHUD& hud, Character* character) {
    if (!character) return;
    // Bound to the HUD: a HUD destroyed before the player is never called.
    engine::Object* owner = hud.HudObject();
    if (CharacterInventory* inventory = character->InventoryController())
        inventory->OnWeaponChangeEvt.Add(owner, [&hud](const std::string& id, int current, int total) {
            hud.OnWeaponChange(id, current, total);
        });
    if (CharacterCombat* combat = character->CombatController())
        combat->OnUpdateWeaponStatEvent.Add(
            owner, [&hud](int current, int total) { hud.OnWeaponStat(current, total); });
    if (EntityHealth* health = character->CharacterHealth()) {
        health->OnUpdateHealth.Add(owner, [&hud](float current, float max) { hud.SetHealUI(current, max); });
        health->OnDeathEvt().Add(owner, [&hud] { hud.ShowPopupDeath(); });
    }
    if (CharacterInteractor* interactor = character->InteractorController())
        interactor->OnCanInteract.Add(
            owner, [&hud](bool active, DetectionType type) { hud.ShowInteract(active, type); });
}

// Switches input to the character and points the culling at it once both systems exist.
engine::Routine PlayerSpawner::TrackPoint() {
    co_await engine::WaitUntil([] { return GameplayCullingSystem::Instance() != nullptr; });
    co_await engine::WaitUntil([] { return InputManager::Instance() != nullptr; });
    // The character is looked up after the waits, so a player replaced in the meantime is not
    // used.
    EntityManager* registry = EntityManager::Instance();
    if (InputManager* input = InputManager::Instance())
        input->SwitchInput(EntityInput::CHARACTER, registry ? registry->LocalCharacter() : nullptr);
    GameplayCullingSystem* culling = GameplayCullingSystem::Instance();
    if (culling && player_) culling->SetTargetTrackPoint(&player_->GetTransform());
}

// Null when the player, its Character or its inventory is missing; callers check for it.
CharacterInventory* PlayerSpawner::PlayerInventory() const {
    engine::GameObject* player = player_.Get();
    Character* character = player ? player->GetComponent<Character>() : nullptr;
    return character ? character->InventoryController() : nullptr;
}

// Picks among the points that still exist, each equally likely. Their positions are copied, so the
// choice stays valid if a point is destroyed during the delay.
void PlayerSpawner::SpawnRandomPoint() {
    std::vector<glm::vec3> alive;
    for (const auto& p : ListPoints)
        if (p) alive.push_back(p->GetPosition());
    if (alive.empty()) return;
    // The upper bound is exclusive: three live points give an index of 0, 1 or 2.
    const int i = engine::Random::Range(0, static_cast<int>(alive.size()));
    StartRoutine(SpawnAfterDelay(alive[static_cast<size_t>(i)]));
}

// The position is taken by value because the routine outlives the call that started it.
engine::Routine PlayerSpawner::SpawnAfterDelay(glm::vec3 position) {
    co_await engine::WaitForSeconds(delayTime);
    SpawnCharacterPlayer(position);
}

// Starts the respawn and returns; isRespawnDone_ stays false until the routine has spawned the new
// player. currentTick, if set, receives the seconds waited so far.
void PlayerSpawner::RespawnAfterDie(std::function<void(float)> currentTick) {
    isRespawnDone_ = false;
    InputManager* input = InputManager::Instance();
    auto* current = input ? input->CurrentInput() : nullptr;
    // The car is left while the old player still exists, before the respawn replaces it.
    if (current && current->EntityType() == EntityInput::CAR) {
        if (PlayerCarController* driving = playerCarController.Get())
            driving->ExitCar();
        else
            GT_CLOG_WARNING("respawn while driving; no driving controller to leave the car");
    }
    StartRoutine(Respawn(std::move(currentTick)));
    OnDespawnPlayer.Raise();
}

engine::Routine PlayerSpawner::Respawn(std::function<void(float)> currentTick) {
    // The place is chosen before the wait, from where the player is now; without a player the save
    // point serves as the start.
    const glm::vec3 from = player_ ? player_->GetTransform().GetPosition() : savePointPlayer.PointSpawn;
    const glm::vec3 point = FindNearPoint(from, ListPoints);
    float tick = 0;
    // Counts in whole seconds: a delayTime of 2.5 reports 1, 2 and 3 and respawns after the third,
    // while 0 respawns without a report.
    while (tick < delayTime) {
        co_await engine::WaitForSeconds(1);
        tick += 1;
        if (currentTick) currentTick(tick);
    }
    if (CommandManager* commands = CommandManager::Instance())
        commands->AddCommand(std::make_shared<PlayerDeathCommand>());
    SpawnCharacterPlayer(point);
    isRespawnDone_ = true;
}

// Stores the exact position; ReadSavePoint moves it to a listed point on the next start. Without a
// player the earlier record is left alone.
void PlayerSpawner::SavePointPlayer() {
    engine::GameObject* player = player_.Get();
    if (!player || !engine::Prefs::IsInstalled()) return;
    savePointPlayer.PointSpawn = player->GetTransform().GetPosition();
    engine::Prefs::SetString(::SavePointPlayer::kPrefKey, engine::ToJson(savePointPlayer));
}

void PlayerSpawner::LoadWeaponProfile() {
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return;
    // The order matters: entry i of WeaponEquips belongs to inventory slot i + 1, so empty ids are
    // kept as placeholders.
    for (const PlayerCustomize& equip : progress->CurrentProfile().WeaponEquip)
        weaponInventory.WeaponEquips.push_back(equip.Id);
    for (const std::string& id : weaponInventory.WeaponEquips)
        if (const WeaponIventory* stored = progress->TryGetWeaponAmmo(id))
            weaponInventory.weaponIventories.push_back(*stored);
}

// Gives the recorded weapons to a new player. It must run before AddidWeapon is subscribed, since
// that handler replaces WeaponEquips, the list being walked here.
void PlayerSpawner::GetWeaponequip(CharacterInventory& inventory) {
    DataManager* data = DataManager::Instance();
    for (size_t i = 0; i < weaponInventory.WeaponEquips.size(); ++i) {
        const std::string& id = weaponInventory.WeaponEquips[i];
        // Skips the slot without closing the gap: for an empty first entry and a weapon second,
        // the weapon still goes to slot 2.
        if (id.empty()) continue;
        WeaponData* weapon = data ? data->GetWeaponById(id) : nullptr;
        if (!weapon) {
            // Bare hands stay in that slot.
            GT_CLOG_ERROR("the saved weapon '" << id << "' of slot " << i + 1
                                               << " is not in the weapon library; skipped");
            continue;
        }
        inventory.EquipWeapon(static_cast<int>(i) + 1, id, weapon->MagSize, weaponInventory.GetAmmo(id),
                              weapon->IsMelee);
    }
}

// True as soon as one entry has an id; a list of empty placeholders counts as no weapon.
bool PlayerSpawner::ProfileHoldsWeapon() const {
    for (const std::string& id : weaponInventory.WeaponEquips)
        if (!id.empty()) return true;
    return false;
}

void PlayerSpawner::GrantStartWeapon(CharacterInventory& inventory) {
    if (StartWeapon.empty()) return;
    DataManager* data = DataManager::Instance();
    WeaponData* weapon = data ? data->GetWeaponById(StartWeapon) : nullptr;
    int slot = 0;
    // CanEquip also fills in the slot, so it has to be called before EquipWeapon.
    if (!weapon || !inventory.CanEquip(StartWeapon, slot)) {
        GT_LOG_ERROR("PlayerSpawner: the start weapon '" << StartWeapon << "' cannot be given");
        return;
    }
    // The ammunition comes from the weapon's own data, as the profile has no weapon equipped at
    // this point.
    inventory.EquipWeapon(slot, StartWeapon, weapon->MagSize, weapon->TotalAttack, weapon->IsMelee);
}

void PlayerSpawner::GetEventInventoryPlayer(CharacterInventory& inventory) {
    inventory.OnUpdateAmmoEvt.Add(this, &PlayerSpawner::SetAmmo);
    inventory.OnUpdateWeaponSlot.Add(this, &PlayerSpawner::AddidWeapon);
}

void PlayerSpawner::RemoveEventInventoryPlayer() {
    // Finds the inventory through player_, so it has to run before that reference is cleared. If
    // the player is already gone there is nothing to unsubscribe from.
    CharacterInventory* inventory = PlayerInventory();
    if (!inventory) return;
    inventory->OnUpdateAmmoEvt.Remove(this, &PlayerSpawner::SetAmmo);
    inventory->OnUpdateWeaponSlot.Remove(this, &PlayerSpawner::AddidWeapon);
}

// Records a weapon change in the working copy; the profile is written later by LateUpdate.
void PlayerSpawner::AddidWeapon(const std::string& id, int ammo) {
    weaponInventory.UpdateIdWeapon(id);
    if (CharacterInventory* inventory = PlayerInventory()) {
        std::vector<std::string> slots;
        // Starts at 1 to match the give-back: slots with ids x, a, b become the entries a, b, and
        // entry 0 returns to slot 1. Rebuilding the whole list also drops a weapon that has been
        // replaced.
        for (size_t i = 1; i < inventory->InventorySlots.size(); ++i)
            slots.push_back(inventory->InventorySlots[i].Id);
        weaponInventory.WeaponEquips = std::move(slots);
    }
    weaponInventory.UpdateWeapon(id, ammo);
    saveflag = true;
}

// Just marks the data as changed, so several ammunition changes within a frame cost one save.
void PlayerSpawner::SetAmmo(const std::string& id, int ammo) {
    weaponInventory.UpdateAmmo(id, ammo);
    saveflag = true;
}

// Copies the owned ids, the equipped slots and the ammunition to the profile. Empty ids are left
// out of the owned weapons but stay in the equipped list, where they hold a slot's place.
void PlayerSpawner::SaveWeaponProfile() {
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return;
    for (const std::string& id : weaponInventory.idweapons)
        if (!id.empty()) progress->AddInventory(id);
    progress->UpdateWeaponEquip(weaponInventory.WeaponEquips);
    for (const WeaponIventory& w : weaponInventory.weaponIventories)
        progress->UpdateWeapon(w.WeaponId, w.Ammo);
}

void PlayerSpawner::LateUpdate() {
    // A save happens after a change or when the timer runs out, whichever comes first. A save
    // caused by a change does not restart the timer.
    currenttimesave -= engine::Time::DeltaTime();
    if (currenttimesave <= 0) {
        saveflag = true;
        currenttimesave = timesave;
    }
    if (saveflag) {
        SaveWeaponProfile();
        saveflag = false;
    }
}

void PlayerSpawner::OnApplicationQuit() {
    SavePointPlayer();
    SaveWeaponProfile();
}

// Saves before unsubscribing, so the last state is kept when the scene is left without quitting.
// After a quit this may repeat the same save, which writes the current state again.
void PlayerSpawner::OnDestroy() {
    SavePointPlayer();
    SaveWeaponProfile();
    RemoveEventInventoryPlayer();
    // Drops the listeners that are still registered, so the event does not hold on to them.
    OnSpawnPlayer.Clear();
}
