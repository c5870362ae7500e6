#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/framework/util/ItemPoolObj.h"
#include "game/framework/audio/SoundItem.h"

// One pooled audio source of the sound manager. While its object is on it follows its target,
// pauses at time scale 0 and gives itself back once the sound has finished.
class AudioPoolObj : public ItemPoolObj {
    GT_TYPE(AudioPoolObj, ItemPoolObj)
public:
    static constexpr float kMinDistance = 0.3f;

    engine::Ref<engine::AudioSource> audioSource;
    // Run once when the source is released, then cleared.
    engine::Event<> OnRelease;

    engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    engine::Transform* ObjectToFollow() const { return _objectToFollow.Get(); }

    // Clip, mute and loop from the entry; minimum distance 0.3.
    void InitializedSound(const SoundItem& soundItem);
    // Stores the target and moves to it at once.
    void SetObjectToFollow(engine::Transform* follow);
    void FolowObject();
    // Switches the object on, plays, and marks the source in use.
    void DPlay();
    // A source already free is left alone, so its callbacks run once.
    void Release() override;
    // Switches the object off after delay seconds.
    engine::Routine IRelease(float delay);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _objectToFollow;
};
