/*
 * Sets a lane note up for its side and takes it out of play.
 */
#include "game/minigames/dance/MusicNote.h"

#include "engine/core/World.h"
#include "game/minigames/dance/Conductor.h"

GT_DEFINE_TYPE(MusicNote, "MusicNote") {
    t.Field("leftImg", &MusicNote::leftImg);
    t.Field("rightImg", &MusicNote::rightImg);
}

// Id 3 gives side 1 and shows the right image, id 4 gives side 0 and shows the left; images
// already in the wanted state are left alone.
void MusicNote::Init(int noteId, Conductor* owner, float noteOffset) {
    isInit_ = false;
    conductor = owner;
    id = noteId;
    offset = noteOffset;
    const bool right = Side() == 1;
    if (engine::GameObject* r = rightImg.Get(); r && r->ActiveSelf() != right) r->SetActive(right);
    if (engine::GameObject* l = leftImg.Get(); l && l->ActiveSelf() == right) l->SetActive(!right);
    isInit_ = true;
}

void MusicNote::RemoveThisNote() {
    removed = true;
    engine::World::Destroy(&GetGameObject());
}
