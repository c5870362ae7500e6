/*
 * Maps names to clips and drives layer 0 of an AnimationPlayer with them. Awake finds or adds the
 * player and registers the clips, and Start then plays the default one if asked. Play, CrossFade
 * and the named Stop and IsPlaying all go through GetState, which turns a name into a playable
 * state. The player is held by a Ref and looked up again on each use.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

GT_DEFINE_TYPE(LegacyAnimation, "LegacyAnimation") {
    t.Field("clip", &LegacyAnimation::clip)
        .Field("clips", &LegacyAnimation::clips)
        .Field("playAutomatically", &LegacyAnimation::playAutomatically);
}

namespace {
// Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole string is kept.
// "anim/walk.json" becomes "walk".
std::string FileName(const std::string& address) {
    std::string name = address.substr(address.find_last_of('/') + 1);
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    return name;
}
}  // namespace

void LegacyAnimation::Awake() {
    AnimationPlayer* p = GetComponent<AnimationPlayer>();
    if (!p) p = GetGameObject().AddComponent<AnimationPlayer>();
    player_ = p;
    // Two addresses with the same file name share one entry, and the later one wins.
    for (const std::string& a : clips)
        if (auto c = AnimationClip::Load(a)) named_[FileName(a)] = c;
    // emplace leaves an entry already registered from clips under this name as it is.
    if (!clip.empty())
        if (auto c = AnimationClip::Load(clip)) named_.emplace(FileName(clip), c);
}

void LegacyAnimation::Start() {
    if (playAutomatically && !clip.empty()) Play();
}

AnimationPlayer* LegacyAnimation::PlayerOrNull() {
    return player_.Get();
}

std::string LegacyAnimation::DefaultName() const {
    return clip.empty() ? std::string() : FileName(clip);
}

void LegacyAnimation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) {
        GT_CLOG_ERROR("no clip for " << name);
        return;
    }
    named_[name] = std::move(c);
}

void LegacyAnimation::RemoveClip(const std::string& name) {
    // The state must be stopped before the erase, since GetState finds it through the same map.
    if (AnimationStatePtr s = GetState(name)) s->Stop();
    named_.erase(name);
}

AnimationStatePtr LegacyAnimation::GetState(const std::string& name) {
    AnimationPlayer* p = PlayerOrNull();
    auto it = named_.find(name);
    // A non-null result therefore proves that the player exists, which is why Play and CrossFade
    // use PlayerOrNull without a check after it.
    if (!p || it == named_.end()) return nullptr;
    return p->GetOrCreateState(0, it->second);
}

bool LegacyAnimation::Play(const std::string& name) {
    // The default name may still be unregistered, when its clip did not load; Play then logs and
    // returns false.
    const std::string n = name.empty() ? DefaultName() : name;
    AnimationStatePtr s = GetState(n);
    GT_CFAIL_IF_V(!s, false, "no clip named " << n);
    PlayerOrNull()->Play(0, s);
    return true;
}

bool LegacyAnimation::CrossFade(const std::string& name, float fadeLength) {
    AnimationStatePtr s = GetState(name);
    GT_CFAIL_IF_V(!s, false, "no clip named " << name);
    PlayerOrNull()->CrossFade(0, s, fadeLength);
    return true;
}

void LegacyAnimation::Stop() {
    if (AnimationPlayer* p = PlayerOrNull())
        if (AnimationLayer* l = p->GetLayer(0)) l->StopAll();
}

void LegacyAnimation::Stop(const std::string& name) {
    if (AnimationStatePtr s = GetState(name)) s->Stop();
}

bool LegacyAnimation::IsPlaying() const {
    AnimationPlayer* p = player_.Get();
    // Layer 0 is looked up only once the player has a layer.
    if (!p || p->LayerCount() == 0) return false;
    // Looks at all states of the layer, whether or not their clips are registered here.
    for (const auto& s : p->GetLayer(0)->States())
        if (s->IsPlaying()) return true;
    return false;
}

// Not const, because GetState may create the state it asks about.
bool LegacyAnimation::IsPlaying(const std::string& name) {
    AnimationStatePtr s = GetState(name);
    return s && s->IsPlaying();
}

}  // namespace engine
