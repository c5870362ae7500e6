/*
 * Identifies the NPC by the Character beside it and passes itself to whatever it uses.
 */
#include "game/npc/NPCInteractor.h"

#include "engine/core/GameObject.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Interactive.h"

GT_DEFINE_TYPE(NPCInteractor, "NPCInteractor") {}

// A failed lookup is repeated on the next call.
Character* NPCInteractor::Entity() const {
    if (!entity_) entity_ = GetComponent<Character>();
    return entity_.Get();
}

// 0 stands for no character.
int NPCInteractor::Id() const {
    Character* character = Entity();
    return character ? character->id : 0;
}

void NPCInteractor::Interact(Interactive* interactive) {
    if (interactive) interactive->OnInteract(this);
}

INPCPassenger* NPCInteractor::Passenger() const {
    return GetComponent<INPCPassenger>();
}
