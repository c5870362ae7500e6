/*
 * Shows what a kill drop holds. Awake finds the pickup above it in the hierarchy and subscribes to
 * its load event; each load then rebuilds the look through OnLoadItem, since the pooled pickup may
 * have been a coin last time and a rifle now. Update runs apart from that, spinning the main
 * visual and turning the label towards the local character. The scene references are checked
 * before use, so a template may leave out some of them.
 */
#include "game/world/rewards/DropableSpawnVisual.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/characters/BaseWeaponMechanic.h"
#include "game/characters/BaseWeaponVisual.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/world/rewards/DropableInteractiveSpawn.h"

GT_DEFINE_TYPE(DropableSpawnVisual, "DropableSpawnVisual") {
    t.Field("mainVisual", &DropableSpawnVisual::mainVisual)
        .Field("weaponVisual", &DropableSpawnVisual::weaponVisual)
        .Field("moneyVisual", &DropableSpawnVisual::moneyVisual)
        .Field("quantityText", &DropableSpawnVisual::quantityText)
        .Field("FXVisual", &DropableSpawnVisual::FXVisual);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(shown);
}
}  // namespace

void DropableSpawnVisual::Awake() {
    DropableInteractiveSpawn* spawn = GetGameObject().GetComponentInParent<DropableInteractiveSpawn>(true);
    dropableInteractiveSpawn_ = engine::Ref<DropableInteractiveSpawn>(spawn);
    if (spawn) spawn->OnLoadItemEvt.Add(this, &DropableSpawnVisual::OnLoadItem);
}

void DropableSpawnVisual::OnDestroy() {
    if (DropableInteractiveSpawn* spawn = dropableInteractiveSpawn_.Get()) spawn->OnLoadItemEvt.RemoveAll(this);
}

void DropableSpawnVisual::Update() {
    // Scaling by the frame time keeps the speed at 45 degrees a second whatever the frame rate:
    // 0.75 degrees in a 60 Hz frame, a full turn in 8 seconds.
    if (engine::Transform* t = mainVisual.Get())
        t->Rotate(glm::vec3(0, kSpinDegreesPerSecond * engine::Time::DeltaTime(), 0));
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    engine::Text* label = quantityText.Get();
    if (!local || !label) return;
    engine::Transform& lt = label->GetTransform();
    const glm::vec3 to = local->GetTransform().GetPosition() - lt.GetPosition();
    // A look direction needs some length. The squared distance is compared with 1e-6, so within
    // 0.001 units of the player the label keeps its last rotation.
    if (glm::dot(to, to) > 1e-6f) lt.LookAt(local->GetTransform().GetPosition());
}

void DropableSpawnVisual::OnLoadItem(DroppableManager::ItemDrop kind, const std::string& itemId, int quantity) {
    // Both are hidden first, so whatever the previous load showed cannot remain beside the new
    // one.
    SetShown(weaponVisual, false);
    SetShown(moneyVisual, false);
    if (engine::GameObject* holder = weaponVisual.Get()) {
        engine::Transform& ht = holder->GetTransform();
        // Counts down so that removing a child cannot shift those still to be visited. With three
        // children i takes 2, 1 and 0; with none the test fails at once, before the unsigned i is
        // used.
        for (size_t i = ht.ChildCount(); i-- > 0;) engine::World::Destroy(&ht.GetChild(i)->GetGameObject());
    }
    SetShown(FXVisual, true);
    switch (kind) {
        case DroppableManager::ItemDrop::NONE:
            SetShown(FXVisual, false);
            return;
        case DroppableManager::ItemDrop::WEAPON: {
            SetShown(weaponVisual, true);
            DataManager* data = DataManager::Instance();
            const WeaponData* weapon = data ? data->GetWeaponById(itemId) : nullptr;
            // A weapon that is unknown or has no template shows no model, but its ammo label is
            // still set below.
            if (engine::GameObject* holder = weaponVisual.Get(); weapon && holder && !weapon->WeaponTemplate.Empty()) {
                if (engine::GameObject* model = engine::Instantiate(weapon->WeaponTemplate, &holder->GetTransform())) {
                    // Only the looks: a weapon lying on the street neither fires nor follows a hand.
                    for (auto* c : model->GetComponentsInChildren<BaseWeaponMechanic>(true)) c->SetEnabled(false);
                    for (auto* c : model->GetComponentsInChildren<BaseWeaponVisual>(true)) c->SetEnabled(false);
                    model->GetTransform().SetLocalPosition(glm::vec3(0));
                    model->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
                }
            }
            if (engine::Text* label = quantityText.Get()) label->SetText("Ammo: " + std::to_string(quantity));
            return;
        }
        case DroppableManager::ItemDrop::MONEY:
            SetShown(moneyVisual, true);
            if (engine::Text* label = quantityText.Get()) label->SetText("Coin: " + std::to_string(quantity));
            return;
        case DroppableManager::ItemDrop::BULLETS:
            return;
    }
}
