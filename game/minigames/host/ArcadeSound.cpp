/*
 * Looks up clips by exact name in a sound table and plays them on a given source.
 */
#include "game/minigames/host/ArcadeSound.h"

GT_DEFINE_TYPE(ArcadeSound, "ArcadeSound") {
    t.Field("name", &ArcadeSound::name);
    t.Field("clip", &ArcadeSound::clip);
}

namespace ArcadeSounds {

const ArcadeSound* Find(const std::vector<ArcadeSound>& sounds, const std::string& name) {
    // The result points into the table, so it is valid only until the vector changes.
    for (const ArcadeSound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

bool PlayOneShot(const std::vector<ArcadeSound>& sounds, engine::AudioSource* source, const std::string& name) {
    const ArcadeSound* s = Find(sounds, name);
    if (!s) return false;
    // A null source plays nothing yet still returns true: the result reports whether the name
    // exists, not whether sound was heard.
    if (source) source->PlayOneShot(s->clip);
    return true;
}

bool PlayMusic(const std::vector<ArcadeSound>& sounds, engine::AudioSource* source, const std::string& name) {
    const ArcadeSound* s = Find(sounds, name);
    if (!s) return false;
    if (source) {
        source->SetClip(s->clip);
        source->Play();
    }
    return true;
}

}  // namespace ArcadeSounds
