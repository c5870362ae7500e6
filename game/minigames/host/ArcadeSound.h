#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "game/minigames/dance/AudioClipField.h"

// One named clip of an arcade game's sound table.
struct ArcadeSound {
    GT_RECORD(ArcadeSound)
public:
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
};

// The arcade games' name lookups over their sound tables: first match wins.
namespace ArcadeSounds {

const ArcadeSound* Find(const std::vector<ArcadeSound>& sounds, const std::string& name);
// Plays the named clip once on the source; false (and nothing plays) when the name has no entry.
bool PlayOneShot(const std::vector<ArcadeSound>& sounds, engine::AudioSource* source, const std::string& name);
// Puts the named clip on the source and plays it; false when the name has no entry.
bool PlayMusic(const std::vector<ArcadeSound>& sounds, engine::AudioSource* source, const std::string& name);

}  // namespace ArcadeSounds
