#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Conductor;

// A note of the dance lane; its side is its id modulo 2.
class MusicNote : public engine::Component {
    GT_TYPE(MusicNote, engine::Component)
public:
    int id = 0;
    engine::Ref<engine::GameObject> leftImg;
    engine::Ref<engine::GameObject> rightImg;
    engine::Ref<Conductor> conductor;
    float offset = 0;

    bool isInit() const { return isInit_; }
    int Side() const { return id % 2; }
    // Set once the conductor has let go of the note (hit or missed): it no longer counts.
    bool removed = false;

    void Init(int noteId, Conductor* owner, float noteOffset);
    int GetIdVisual(bool hit) const { return hit ? Side() : -1; }
    void RemoveThisNote();

private:
    bool isInit_ = false;
};
