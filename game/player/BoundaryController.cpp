/*
 * Checks at intervals whether the local character is still inside a box and kills it when it is
 * not. The type definition reads and writes the box as a nested object through custom functions;
 * Update counts the interval down and does the check.
 */
#include "game/player/BoundaryController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(BoundaryController, "BoundaryController") {
    t.Field("interval", &BoundaryController::interval)
        .Field("origin", &BoundaryController::origin)
        .Custom(
            "bounds",
            [](BoundaryController& self, const engine::Value& v, engine::ReadContext& ctx) {
                if (!v.IsObject()) {
                    engine::detail::TypeError(v, "object", ctx);
                    return false;
                }
                bool ok = true;
                for (const auto& [key, member] : v.Members()) {
                    ctx.PushPath(key);
                    // The read stands before "&& ok", so a member is still read, and its errors
                    // reported, after an earlier one has failed.
                    if (key == "center")
                        ok = engine::FieldCodec<glm::vec3>::Read(member, self.bounds.center, ctx) && ok;
                    else if (key == "extents")
                        ok = engine::FieldCodec<glm::vec3>::Read(member, self.bounds.extents, ctx) && ok;
                    else {
                        ctx.Error("unknown field");
                        ok = false;
                    }
                    ctx.PopPath();
                }
                return ok;
            },
            [](const BoundaryController& self, engine::WriteContext& ctx) {
                engine::Value out = engine::Value::MakeObject();
                out.Set("center", engine::FieldCodec<glm::vec3>::Write(self.bounds.center, ctx));
                out.Set("extents", engine::FieldCodec<glm::vec3>::Write(self.bounds.extents, ctx));
                return out;
            });
}

void BoundaryController::Update() {
    EntityManager* registry = EntityManager::Instance();
    if (!registry || !registry->LocalCharacter()) return;
    // The character is kept until the reference becomes empty, and then the registry's current one
    // is taken.
    if (!localChar) localChar = registry->LocalCharacter();
    if (currentInterval > 0) currentInterval -= engine::Time::DeltaTime();
    // The countdown starts at 0, so the first update with a local character checks at once.
    if (currentInterval > 0) return;
    Character* character = localChar.Get();
    EntityHealth* health = character ? character->CharacterHealth() : nullptr;
    // A dead character is not killed again, however long it lies outside.
    if (health && health->IsAlive() && !bounds.Contains(character->GetTransform().GetPosition()))
        health->KillInstantly();
    // Restarted whatever the check found. The overshoot is dropped, so with an interval of 1 the
    // checks lie at least a second apart.
    currentInterval = interval;
}
