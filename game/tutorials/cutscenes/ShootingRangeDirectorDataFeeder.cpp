/*
 * Prepares a timeline intro and closes it. SetUp fills the weapon holders with copies of the
 * chosen weapon's model; the timeline's stopped event later switches this object off and raises
 * OnEndEvent, behind the HUD's fade when there is a HUD. SetUp clears OnEndEvent, so callers must
 * subscribe after it, for each run.
 */
#include "game/tutorials/cutscenes/ShootingRangeDirectorDataFeeder.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(ShootingRangeDirectorDataFeeder, "ShootingRangeDirectorDataFeeder") {
    t.Field("introController", &ShootingRangeDirectorDataFeeder::introController)
        .Field("weaponHolders", &ShootingRangeDirectorDataFeeder::weaponHolders)
        .Field("cacheMainCharacterSkin", &ShootingRangeDirectorDataFeeder::cacheMainCharacterSkin);
}

// The pose is read at each enable, so the object must be switched on before the timeline moves the
// model.
void ShootingRangeDirectorDataFeeder::OnEnable() {
    if (engine::GameObject* skin = cacheMainCharacterSkin.Get()) {
        originalPos = skin->GetTransform().GetPosition();
        originalRot = skin->GetTransform().GetRotation();
    }
}

void ShootingRangeDirectorDataFeeder::OnDisable() {
    if (engine::GameObject* skin = cacheMainCharacterSkin.Get()) {
        skin->GetTransform().SetPosition(originalPos);
        skin->GetTransform().SetRotation(originalRot);
    }
}

void ShootingRangeDirectorDataFeeder::Start() {
    if (engine::TimelinePlayer* player = introController.Get())
        player->stopped.Add(this, &ShootingRangeDirectorDataFeeder::IntroController_OnEndEvt);
}

void ShootingRangeDirectorDataFeeder::OnDestroy() {
    OnEndEvent.Clear();
}

void ShootingRangeDirectorDataFeeder::SetUp() {
    // Done before the checks, so subscribers of an earlier run are dropped even when no weapon is
    // found.
    OnEndEvent.Clear();
    GT_CFAIL_IF(!TutorialHooks::shootingRangeWeaponId, "no shooting range; no weapon to show");
    const std::string weaponId = TutorialHooks::shootingRangeWeaponId();
    ShopItemManager* shop = ShopItemManager::Instance();
    const ItemData* item = shop ? shop->GetItem(weaponId) : nullptr;
    GT_CFAIL_IF(!item || item->AssetRef.empty(), "no model for weapon '" << weaponId << "'");
    for (auto& holderRef : weaponHolders) {
        engine::Transform* holder = holderRef.Get();
        if (!holder) continue;
        // Runs backwards because unparenting a child shrinks the holder's list: three children go
        // 2, 1, 0, and an empty holder skips the loop.
        for (size_t i = holder->ChildCount(); i-- > 0;) {
            engine::GameObject& child = holder->GetChild(i)->GetGameObject();
            child.GetTransform().SetParent(nullptr, false);  // gone from the holder now, destroyed at the frame's end
            engine::World::Destroy(&child);
        }
        if (engine::GameObject* copy = engine::Instantiate(engine::TemplateRef{item->AssetRef}, holder)) {
            copy->GetTransform().SetLocalPosition(glm::vec3(0));
            copy->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
    }
}

void ShootingRangeDirectorDataFeeder::IntroController_OnEndEvt(engine::TimelinePlayer*) {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    // The HUD may run the callback later, so it holds a Ref and does nothing if this component is
    // gone by then.
    engine::Ref<ShootingRangeDirectorDataFeeder> self(this);
    auto end = [self] {
        if (!self) return;
        // Switched off before the event is raised, so subscribers find the intro's object
        // inactive.
        self->GetGameObject().SetActive(false);
        self->OnEndEvent.Raise();
    };
    if (hud)
        hud->Fade(end);
    else
        end();
}
