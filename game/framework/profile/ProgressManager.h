#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/framework/profile/PlayerNotification.h"
#include "game/framework/profile/PlayerProfile.h"

// Owns the player profile and the opened badges for the whole run, and is their only writer.
// Most changes raise a save flag served once after the frame's updates; a periodic write every
// 30 s backs them up; a few operations write at once. Each write stores the whole text and commits
// the store, so a killed game comes back with the last written profile, whole.
class ProgressManager : public engine::Component {
    GT_TYPE(ProgressManager, engine::Component)
public:
    static constexpr const char* PLAYER_DATA = "PLAYER_DATA";
    static constexpr const char* PLAYER_NOTIFICATION = "PLAYER_NOTIFICATION";

    static ProgressManager* Instance();

    float checkSaveEveryXSeconds = 30;
    std::shared_ptr<NotificationLibrary> library;

    PlayerProfile& CurrentProfile() { return currentProfile; }
    const PlayerProfile& GetOldProfile() const { return OldProfile; }
    ::PlayerNotification& PlayerNotification() { return playerNotification; }
    ::NotificationClicked& NotificationClicked() { return notificationClicked; }
    bool SaveFlag() const { return saveFlag; }
    float TimeInterval() const { return timeInterval; }
    // A profile was loaded in this run (over a catalogue).
    bool IsLoaded() const { return loaded_; }

    engine::Event<> OnUpdateCurrency;
    engine::Event<const std::string&> OnUpdateCurrentVehicle;
    engine::Event<> OnUpdateNotiUI;
    // The profile text about to be stored (tools and the crash test watch it).
    static inline engine::Event<const std::string&> OnProfileWriting;

    // Loading and saving.
    void Load();
    void LoadNotification();
    void Initialize();
    void Save();
    void ForceSave();
    void MarkSaveFlag() { saveFlag = true; }
    void SaveNotification();
    void TestClear();

    // Currencies; an id the profile does not hold changes nothing.
    void UpdateCurrency(const std::string& idCurrent, float count);
    void SetCurrenccy(const std::string& idCurrent, float newAmmount);

    // Owned items and purchases.
    bool IsHaveItem(const std::string& idItem) const;
    void AddInventory(const std::string& idAdd);
    void BuyItem(const std::string& shopid, bool& isItemPurchased);
    void BuyPartItem(const std::string& shopid, bool& isItemPurchased);
    // A shop purchase as one step: checks the saved "COIN_TYPE" balance, debits `cost`, grants the
    // item (a vehicle with its car record, a weapon with `ammo` more saved rounds) and writes the
    // profile once, so no stored profile holds the debit without the item or the other way round.
    // False, with nothing changed, when the balance is short or the item unknown or owned.
    bool PurchaseItem(const std::string& itemId, float cost, int ammo = 0);
    // An ammunition pack in play: debits `price` and saves `carriedAmmo` + `rounds` as the weapon's
    // rounds in the same write. False, with nothing changed, when the balance is short.
    bool PurchaseAmmo(const std::string& weaponId, float price, int rounds, int carriedAmmo);

    // Outfits and hair.
    void UpdateCustomize(const std::string& id);
    void UpdateCustomize(const std::string& typeId, const std::string& id);
    bool ContainCustomize(const std::string& id) const;
    void UpdateHairCustomize(const std::string& id, const std::string& idColor);
    // A hair style in one colour bought as one step: checks the saved "COIN_TYPE" balance, debits
    // `price`, wears the hair (its type's entry and the hair record, style and colour) and writes
    // once. False, with nothing changed, when the balance is short or the hair unknown.
    bool PurchaseHair(const std::string& hairId, const std::string& colorId, float price);

    // Cars and car parts, on the selected car.
    std::optional<std::string> GetCurrentVehicleId() const;
    CarCustomize* GetCurrentCar();
    bool TryGetGetCurrentCar(CarCustomize*& carCustomize);
    void UpdateCarCustomize(const std::string& partId);
    void UpdateCarCustomizetab(const std::string& tab);
    bool IsPartEquip(const std::string& partId);
    void AddToCarCustomize(const std::string& partId);
    bool IsHavePartItem(const std::string& id);
    bool ContainCarCustomize(const std::string& partId);

    // Weapons and ammunition.
    void UpdateWeaponEquip(const std::vector<std::string>& idweapons);
    std::vector<PlayerCustomize> GetWeaponEquip() const { return currentProfile.WeaponEquip; }
    void AddWeapon(const std::string& idWeapon, int ammo);
    void UpdateWeapon(const std::string& idWeapon, int ammo);
    void SetWeaponInvent(const std::string& idWeapon, int ammo);
    void AddAmmo(const std::string& idweapon, int ammo);
    void SetAmmo(const std::string& idweapon, int ammo);
    WeaponIventory* TryGetWeaponAmmo(const std::string& idwp);

    // Badges.
    void ClickNotification(const std::string& id);
    void RegisterNotification(const std::string& idNoti);

    // Runs last in the frame's late phase, so flags set by other late updates are served too.
    int ExecutionOrder() const override { return 100000; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void WriteProfile();
    void Convert(PlayerProfile stored);
    void OnQuitting();
    const ItemData* CarPart(const std::string& partId) const;

    PlayerProfile currentProfile;
    ::PlayerNotification playerNotification;
    PlayerProfile OldProfile;
    float timeInterval = 0;
    bool saveFlag = false;
    ::NotificationClicked notificationClicked;

    bool loaded_ = false;
    // While the stored profile is replayed, immediate writes wait for its end: a kill half way
    // must not leave a half-replayed profile behind.
    bool converting_ = false;
    bool writeAfterConvert_ = false;
    uint64_t quitToken_ = 0;
};
