/*
 * Looks up sounds by id and plays them on pooled sources. Start merges the entries set on the
 * manager with the library into one table, so PlaySound finds nothing before Start has run.
 * PlaySound then takes a source from poolAudio, configures it, routes it by sound type and starts
 * it; the source releases itself later. A mixer group is read from one reference string that
 * yields both the group and its mixer, and OnPlayerInCarEvt needs that mixer.
 */
#include "game/framework/audio/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace {

// "audio/Mixer.json#Pedestrian": the group and the mixer that owns it.
bool ReadMixerGroupRef(MixerGroup& g, const engine::Value& v, engine::ReadContext& ctx) {
    std::string address;
    return engine::ReadMixerGroupReference(v, address, g.audioMixer, g.mixer, ctx);
}

// Inverse of the reader: the address "audio/Mixer.json" and the group "Pedestrian" give
// "audio/Mixer.json#Pedestrian". Without a group, a mixer or an address there is nothing to refer
// to, so an empty string is written.
engine::Value WriteMixerGroupRef(const MixerGroup& g) {
    if (!g.mixer || !g.audioMixer || g.audioMixer->Address().empty()) return engine::Value(std::string());
    return engine::Value(g.audioMixer->Address() + "#" + g.mixer->GetName());
}

}  // namespace

GT_DEFINE_TYPE(MixerGroup, "MixerGroup") {
    t.Field("soundType", &MixerGroup::soundType);
    t.Custom("mixer", &ReadMixerGroupRef,
             [](const MixerGroup& g, engine::WriteContext&) { return WriteMixerGroupRef(g); });
}

GT_DEFINE_TYPE(SoundManager, "SoundManager") {
    t.Field("_library", &SoundManager::_library).Field("sounds", &SoundManager::sounds);
    // The pool as {"prefab": {"ref": id}, "amount": n}.
    t.Custom(
        "poolAudio",
        [](SoundManager& m, const engine::Value& v, engine::ReadContext& ctx) {
            if (!v.IsObject()) {
                engine::detail::TypeError(v, "object", ctx);
                return false;
            }
            bool ok = true;
            // Each member is read even after another has failed, because the read stands before
            // "&& ok", so one pass reports the errors of both. A member left out keeps its current
            // value.
            for (const auto& [key, value] : v.Members()) {
                ctx.PushPath(key);
                if (key == "prefab")
                    ok =
                        engine::FieldCodec<engine::Ref<AudioPoolObj>>::Read(value, m.poolAudio.prefab, ctx) &&
                        ok;
                else if (key == "amount")
                    ok = engine::FieldCodec<int>::Read(value, m.poolAudio.amount, ctx) && ok;
                else if (ctx.strict) {
                    ctx.Error("unknown field");
                    ok = false;
                }
                ctx.PopPath();
            }
            return ok;
        },
        [](const SoundManager& m, engine::WriteContext& ctx) {
            engine::Value out = engine::Value::MakeObject();
            out.Set("prefab", engine::FieldCodec<engine::Ref<AudioPoolObj>>::Write(m.poolAudio.prefab, ctx));
            out.Set("amount", engine::FieldCodec<int>::Write(m.poolAudio.amount, ctx));
            return out;
        });
    t.Field("mixerGroups", &SoundManager::mixerGroups);
}

SoundManager* SoundManager::Instance() {
    return engine::SceneSingleton<SoundManager>::Instance();
}

void SoundManager::Start() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
    // The library goes behind the entries already set, so under the first-wins rule below an entry
    // set on the manager replaces a library one with the same id.
    if (_library) sounds.insert(sounds.end(), _library->ItemList.begin(), _library->ItemList.end());
    for (const auto& item : sounds) {
        if (!item) continue;
        // The first entry for an id wins.
        _soundsDict.try_emplace(item->Id, item);
    }
    poolAudio.Init(&GetTransform());
}

const SoundItem* SoundManager::FindSound(const std::string& id) const {
    auto it = _soundsDict.find(id);
    return it == _soundsDict.end() ? nullptr : it->second.get();
}

const MixerGroup* SoundManager::FindMixerGroup(SoundType type) const {
    for (const MixerGroup& g : mixerGroups)
        if (g.soundType == type) return &g;
    return nullptr;
}

// The result tells whether the type has an entry, not whether that entry has a group, so true with
// a null mixer is possible. On a miss mixer is set to null.
bool SoundManager::TrygetMixerGroup(SoundType type, std::shared_ptr<engine::AudioMixerGroup>& mixer) const {
    const MixerGroup* g = FindMixerGroup(type);
    mixer = g ? g->mixer : nullptr;
    return g != nullptr;
}

void SoundManager::PlaySound(const std::string& id, AudioPoolObj*& audio, float volume, float spacialBlend,
                             float maxDistance, engine::Transform* objectTransform, float pitch) {
    // Cleared first so that both early returns leave the caller with null.
    audio = nullptr;
    const SoundItem* item = FindSound(id);
    if (!item) return;
    AudioPoolObj* source = poolAudio.GetPooledObject();
    engine::AudioSource* src = source ? source->AudioSource() : nullptr;
    if (!src) {
        GT_LOG_ERROR("SoundManager: the audio pool gave no source for '" << id << "'");
        return;
    }
    // A reused source must not keep an old group when the type has no entry; the lookup below sets
    // the new one.
    src->SetOutputAudioMixerGroup(nullptr);
    source->InitializedSound(*item);
    if (objectTransform) source->SetObjectToFollow(objectTransform);
    std::shared_ptr<engine::AudioMixerGroup> group;
    if (TrygetMixerGroup(item->soundType, group)) src->SetOutputAudioMixerGroup(group);
    src->volume = volume;
    src->spatialBlend = spacialBlend;
    src->maxDistance = maxDistance;
    src->pitch = pitch;
    // Comes last so that the clip, group and levels are in place when the sound starts.
    source->DPlay();
    audio = source;
}

void SoundManager::PlaySound(const std::string& id, float volume, float spacialBlend, float maxDistance,
                             engine::Transform* objectTransform, float pitch) {
    AudioPoolObj* ignored = nullptr;
    PlaySound(id, ignored, volume, spacialBlend, maxDistance, objectTransform, pitch);
}

void SoundManager::PlayRagdollSound(engine::Transform* pos, const std::string& key) {
    if (key.empty()) return;
    PlaySound(key, 1, 1, 20, pos, 1);
}

// Sets the exposed parameter on the mixer of the first Pedestrian entry: -20 in a car, 0 outside.
// Without such an entry the call does nothing.
void SoundManager::OnPlayerInCarEvt(bool inCar) {
    const MixerGroup* g = FindMixerGroup(SoundType::Pedestrian);
    if (!g) return;
    if (!g->audioMixer || !g->audioMixer->SetFloat(kPedestrianParameter, inCar ? kPedestrianInCarDb : 0.0f))
        GT_LOG_WARNING("SoundManager: the pedestrian mixer exposes no \"" << kPedestrianParameter << "\"");
}
