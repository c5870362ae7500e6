/*
 * Keeps three maps in step: id to object, object to id, and id to entity component. RequestID
 * fills them and subscribes to the entity's removal event. Lookups by id go through IsRegistered,
 * which purges the first two maps when it meets a destroyed object. A removal request deactivates
 * the object after a delay but leaves it registered.
 */
#include "game/framework/entity/EntityManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Entity.h"

GT_DEFINE_TYPE(EntityManager, "EntityManager") {
    t.Field("character", &EntityManager::character);
}

namespace {
// Draws of a taken id before the clock counts as stuck.
constexpr int kMaxRedraws = 10000;
}  // namespace

EntityManager* EntityManager::Instance() {
    return engine::SceneSingleton<EntityManager>::Instance();
}

void EntityManager::SetLocalCharacter(Character* value) {
    // Stored before the event is raised, so a listener that asks for LocalCharacter() already gets
    // the new one.
    localCharacter_ = value;
    OnLocalCharacterEvt.Raise(value);
}

void EntityManager::SetLocalCharacter() {
    localCharacter_ = character;
}

int EntityManager::LocalCharacterId() const {
    Character* local = localCharacter_.Get();
    if (!local) {
        GT_LOG_ERROR("LocalCharacterId read without a local character");
        return 0;
    }
    return local->id;
}

std::string EntityManager::FormatID(int id) {
    // Sixteen bytes fit the longest int, eleven characters with its sign, plus the terminator. An
    // id of 42 becomes 000000042.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%09d", id);
    return buf;
}

int EntityManager::DrawID() {
    auto draw = [] {
        // A clock at 1,234,567,890,123 microseconds gives 567,890,123.
        int64_t v = engine::Time::LocalClockMicros() % kIdModulus;
        // The remainder takes the sign of the clock value, so -5 is lifted to 999,999,995.
        if (v < 0) v += kIdModulus;
        return static_cast<int>(v);
    };
    // 0 means "no id", so it is never handed out.
    auto taken = [this](int candidate) { return candidate == 0 || IsRegistered(candidate); };
    int candidate = draw();
    for (int i = 0; i < kMaxRedraws && taken(candidate); ++i) candidate = draw();
    if (taken(candidate)) {
        // A clock that does not move would spin here for ever: step to the next free value.
        GT_LOG_WARNING("Entity id clock is not advancing; stepping from " << FormatID(candidate));
        // The step wraps from 999,999,999 to 0, which taken() rejects, so the search goes on at 1.
        do candidate = (candidate + 1) % kIdModulus;
        while (taken(candidate));
    }
    return candidate;
}

bool EntityManager::RequestID(engine::GameObject* targetObject, int& number) {
    if (!targetObject) {
        GT_LOG_ERROR("RequestID without an object");
        number = 0;
        return false;
    }
    // Returning here also keeps the removal callback from being subscribed twice for one object.
    if (int existing = 0; TryGetIdByObject(targetObject, existing)) {
        number = existing;
        return true;
    }
    int newId = DrawID();
    Entity* entity = targetObject->GetComponent<Entity>();
    entityDict_[newId] = engine::Ref<engine::GameObject>(targetObject);
    identifierEntityDict_[targetObject->GetLifeline().get()] = newId;
    // An object without an Entity component is still registered, but its entry here is null and no
    // removal event is attached.
    mappDict_[newId] = engine::Ref<Entity>(entity);
    if (entity) entity->OnRemoveRequestEvt().Add(this, &EntityManager::OnRemoveRequestEvtCallback);
    number = newId;
    return true;
}

void EntityManager::OnRemoveRequestEvtCallback(int id) {
    StartRoutine(RemoveAfterDelay(id));
}

engine::Routine EntityManager::RemoveAfterDelay(int id) {
    if (!IsRegistered(id)) co_return;
    co_await engine::WaitForSeconds(kRemoveDelay);
    // The object is looked up again because it may have been destroyed during the wait.
    engine::GameObject* target = nullptr;
    if (TryGetObjectById(id, target)) target->SetActive(false);
}

bool EntityManager::IsRegistered(int id) {
    auto it = entityDict_.find(id);
    if (it == entityDict_.end()) return false;
    if (it->second.Get()) return true;
    // One dead entry triggers a sweep of them all, which invalidates iterators to the erased
    // entries.
    Clean();
    return false;
}

void EntityManager::Clean() {
    // Dead ids are gathered first, because erasing inside the range loop would invalidate its
    // iterator.
    flagRemoveList_.clear();
    for (const auto& [entryId, obj] : entityDict_)
        if (!obj.Get()) flagRemoveList_.push_back(entryId);
    for (int deadId : flagRemoveList_) {
        auto it = entityDict_.find(deadId);
        // The dead reference still supplies the lifeline used as the key, so this entry must go
        // before the one that holds the reference.
        identifierEntityDict_.erase(it->second.GetLifeline().get());
        entityDict_.erase(it);
    }
    flagRemoveList_.clear();
}

bool EntityManager::TryGetObjectById(int id, engine::GameObject*& target) {
    target = nullptr;
    if (!IsRegistered(id)) return false;
    // The check above proved the entry exists, so operator[] cannot insert an empty one.
    target = entityDict_[id].Get();
    return true;
}

bool EntityManager::TryGetIdByObject(const engine::GameObject* target, int& targetId) {
    targetId = 0;
    if (!target) return false;
    auto it = identifierEntityDict_.find(target->GetLifeline().get());
    if (it == identifierEntityDict_.end()) return false;
    targetId = it->second;
    return true;
}

bool EntityManager::TryGetEntity(int id, Entity*& entity) {
    entity = nullptr;
    // Purges like every lookup, but answers from the map that is never purged.
    IsRegistered(id);
    auto it = mappDict_.find(id);
    if (it == mappDict_.end()) return false;
    // Callers must test the pointer as well as the result: it is also null for an object
    // registered without an Entity.
    entity = it->second.Get();
    return true;
}

bool EntityManager::IsEntityLocal(int id) {
    engine::GameObject* target = nullptr;
    if (!TryGetObjectById(id, target)) return false;
    Entity* entity = target->GetComponent<Entity>();
    return entity && entity->IsLocal;
}

bool EntityManager::IsAFriend(int attacker, int victim) {
    if (!localCharacter_.Get()) {
        GT_LOG_ERROR("IsAFriend asked without a local character");
        return false;
    }
    const int localId = LocalCharacterId();
    // A pair that includes the local character never counts as friends, even when the roles match.
    if (attacker == localId || victim == localId) return false;
    engine::GameObject* a = nullptr;
    engine::GameObject* v = nullptr;
    if (!TryGetObjectById(attacker, a) || !TryGetObjectById(victim, v)) return false;
    Character* ca = a->GetComponent<Character>();
    Character* cv = v->GetComponent<Character>();
    // Registered objects that are not characters have no side to compare.
    if (!ca || !cv) return false;
    return ca->Role() == cv->Role();
}
