/*
 * Spins a placed pickup and pays it out once. OnInteract lets through only the local player's
 * character, adds health or coins by DropType, then calls Collect, which marks, hides and destroys
 * the object. Value is kept from going negative at two points, when the field is read and again
 * when it is paid.
 */
#include "game/world/rewards/ItemSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Interactor.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(ItemSpawn, "ItemSpawn") {
    t.Field("DropType", &ItemSpawn::DropType);
    // A negative amount would take coins or health away: it is refused and reads as 0.
    t.Custom(
        "Value",
        [](ItemSpawn& s, const engine::Value& v, engine::ReadContext& ctx) {
            int value = 0;
            // Returning false leaves Value as it was; s.Value is written only after a good read.
            if (!engine::FieldCodec<int>::Read(v, value, ctx)) return false;
            if (value < 0) {
                GT_LOG_WARNING("ItemSpawn: " << ctx.file << ": " << ctx.Path() << ": negative Value " << value
                                             << " refused, using 0");
                value = 0;
            }
            s.Value = value;
            return true;
        },
        [](const ItemSpawn& s, engine::WriteContext&) { return engine::Value(s.Value); });
    t.Field("graphic", &ItemSpawn::graphic);
}

void ItemSpawn::Update() {
    if (engine::Transform* g = graphic.Get())
        g->Rotate(glm::vec3(0, kSpinDegreesPerSecond * engine::Time::DeltaTime(), 0));
}

Character* ItemSpawn::LocalCollector(Interactor* interactor) {
    Character* character = interactor ? interactor->Entity() : nullptr;
    return character && character->IsLocal ? character : nullptr;
}

void ItemSpawn::Collect() {
    // Set before the object is hidden and destroyed, so a second interact reaching it in between
    // pays nothing.
    collected_ = true;
    GetGameObject().SetActive(false);
    engine::World::Destroy(&GetGameObject());
}

void ItemSpawn::OnInteract(Interactor* interactor) {
    if (collected_) return;
    Character* character = LocalCollector(interactor);
    if (!character) return;
    // Value is public and code can set it without passing through the field reader, so the clamp
    // is repeated: -5 pays 0, 25 pays 25.
    const int amount = Value > 0 ? Value : 0;
    switch (DropType) {
        case ItemDrop::HEALTH:
            if (EntityHealth* health = character->CharacterHealth()) health->AddHP(static_cast<float>(amount));
            break;
        case ItemDrop::MONEY:
            if (ProgressManager* progress = ProgressManager::Instance())
                progress->UpdateCurrency(kCoinCurrency, static_cast<float>(amount));
            break;
        case ItemDrop::WEAPON:
            break;
    }
    Collect();
}
