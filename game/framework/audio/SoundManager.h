#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/util/Pooling.h"
#include "game/framework/audio/SoundItem.h"
#include "game/framework/audio/SoundLibraryData.h"

// The mixer group a sound type plays through. In content: {"soundType": 2, "mixer":
// "audio/Mixer.json#Pedestrian"}.
struct MixerGroup {
    GT_RECORD(MixerGroup)
public:
    SoundType soundType = SoundType::Normal;
    std::shared_ptr<engine::AudioMixerGroup> mixer;
    // The mixer that owns the group, for its exposed parameters.
    std::shared_ptr<engine::AudioMixer> audioMixer;
};

// Plays the game's library sounds on pooled audio sources. Kept across scene loads.
class SoundManager : public engine::Component {
    GT_TYPE(SoundManager, engine::Component)
public:
    static constexpr const char* kPedestrianParameter = "SoundPede";
    static constexpr float kPedestrianInCarDb = -20;

    static SoundManager* Instance();

    std::shared_ptr<SoundLibraryData> _library;
    // Entries set here come before the library's.
    std::vector<std::shared_ptr<SoundItem>> sounds;
    Pooling<AudioPoolObj> poolAudio;
    std::vector<MixerGroup> mixerGroups;

    // audio is null when the table does not hold the id.
    void PlaySound(const std::string& id, AudioPoolObj*& audio, float volume, float spacialBlend,
                   float maxDistance, engine::Transform* objectTransform = nullptr, float pitch = 1);
    void PlaySound(const std::string& id, float volume, float spacialBlend, float maxDistance,
                   engine::Transform* objectTransform = nullptr, float pitch = 1);
    void PlayRagdollSound(engine::Transform* pos, const std::string& key);
    void OnPlayerInCarEvt(bool inCar);
    bool TrygetMixerGroup(SoundType type, std::shared_ptr<engine::AudioMixerGroup>& mixer) const;

    // The table built at start.
    const SoundItem* FindSound(const std::string& id) const;

protected:
    void Start() override;

private:
    const MixerGroup* FindMixerGroup(SoundType type) const;

    std::unordered_map<std::string, std::shared_ptr<SoundItem>> _soundsDict;
};
