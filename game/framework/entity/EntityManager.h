#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Character;
class Entity;

// The scene's registry of entities: hands out ids, maps ids to objects and entity components and
// back, holds the local character and answers removal requests.
class EntityManager : public engine::Component {
    GT_TYPE(EntityManager, engine::Component)
public:
    // Ids are 0 to 999,999,999, written as nine digits.
    static constexpr int kIdModulus = 1000000000;
    static constexpr float kRemoveDelay = 4.0f;

    // Set in the editor; only SetLocalCharacter() reads it.
    engine::Ref<Character> character;

    static EntityManager* Instance();
    // The registry's local character; null without a registry or before one is set.
    static Character* Local() {
        EntityManager* registry = Instance();
        return registry ? registry->LocalCharacter() : nullptr;
    }

    Character* LocalCharacter() const { return localCharacter_.Get(); }
    // Stores the character, then raises OnLocalCharacterEvt.
    void SetLocalCharacter(Character* value);
    // Copies the editor-set character without raising the event.
    void SetLocalCharacter();
    // The local character must be set; 0 otherwise.
    int LocalCharacterId() const;

    // Registers the object under a fresh id; an object that has one keeps it. Always true.
    bool RequestID(engine::GameObject* targetObject, int& number);
    void OnRemoveRequestEvtCallback(int id);

    bool TryGetObjectById(int id, engine::GameObject*& target);
    bool TryGetIdByObject(const engine::GameObject* target, int& targetId);
    // The id-to-entity map is never purged: a destroyed object's id still answers, with a
    // component that reads null.
    bool TryGetEntity(int id, Entity*& entity);
    bool IsEntityLocal(int id);
    bool IsAFriend(int attacker, int victim);

    // Drops the entries whose object has been destroyed.
    void Clean();

    static std::string FormatID(int id);

    engine::Event<Character*> OnLocalCharacterEvt;

private:
    // The clock's microseconds modulo 10^9, drawn again while taken.
    int DrawID();
    // True when the id's entry exists and its object is alive; a dead entry triggers a purge.
    bool IsRegistered(int id);
    engine::Routine RemoveAfterDelay(int id);

    engine::Ref<Character> localCharacter_;
    std::unordered_map<int, engine::Ref<Entity>> mappDict_;
    std::unordered_map<int, engine::Ref<engine::GameObject>> entityDict_;
    // Keyed by the object's lifeline, which this map keeps alive, so a freed object's address
    // can never alias a new one.
    std::unordered_map<const engine::Lifeline*, int> identifierEntityDict_;
    std::vector<int> flagRemoveList_;
};
