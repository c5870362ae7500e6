/*
 * Builds a tree of mixer buses from asset data and lets code change their volume and pitch through
 * exposed names. The constructor creates Master, then OnLoaded turns the raw group records into
 * linked groups and, after them, the parameter records into exposed entries. Sources keep the
 * group that ReadMixerGroupReference finds and multiply gains and pitches up its parent chain, so
 * a change to one bus reaches the sources below it at their next audio update.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

GT_DEFINE_TYPE(AudioMixerGroupInfo, "AudioMixerGroupInfo") {
    t.Field("name", &AudioMixerGroupInfo::name)
        .Field("parent", &AudioMixerGroupInfo::parent)
        .Field("volume", &AudioMixerGroupInfo::volume)
        .Field("pitch", &AudioMixerGroupInfo::pitch);
}

GT_DEFINE_TYPE(ExposedParameterInfo, "ExposedParameterInfo") {
    t.Field("name", &ExposedParameterInfo::name)
        .Field("group", &ExposedParameterInfo::group)
        .Field("parameter", &ExposedParameterInfo::parameter);
}

GT_DEFINE_TYPE(AudioMixer, "AudioMixer") {
    t.Field("groups", &AudioMixer::groups).Field("exposedParameters", &AudioMixer::exposedParameters);
}

float DecibelsToGain(float db) {
    // Twenty decibels are a factor of ten in amplitude: -20 dB gives 0.1 and +20 dB gives 10. The
    // cut at -80 returns a true 0 instead of 0.0001.
    return db <= -80 ? 0 : std::pow(10.0f, db / 20);
}
float GainToDecibels(float gain) {
    // 1e-4 is -80 dB as a gain; testing it first keeps zero and negative gains away from log10.
    return gain <= 1e-4f ? -80 : std::max(-80.0f, 20 * std::log10(gain));
}

std::string AudioMixerGroup::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

float AudioMixerGroup::ChainGain() const {
    float g = 1;
    // Two groups at -6 dB give about 0.5 * 0.5 = 0.25. One silent group anywhere on the chain
    // makes the whole product 0.
    for (const AudioMixerGroup* p = this; p; p = p->parent_.get()) g *= DecibelsToGain(p->volumeDb);
    return g;
}

float AudioMixerGroup::ChainPitch() const {
    float f = 1;
    for (const AudioMixerGroup* p = this; p; p = p->parent_.get()) f *= p->pitch;
    return f;
}

AudioMixer::AudioMixer() {
    // Master() returns the front of all_, so this group must exist before any other is added and
    // must stay first.
    all_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

void AudioMixer::OnLoaded() {
    for (const auto& g : groups) {
        if (g.name == "Master") {
            Master()->volumeDb = g.volume;
            Master()->pitch = g.pitch;
            continue;
        }
        // The parent is looked up among the groups added so far, so a record has to come after its
        // parent's record in the list.
        auto added = AddGroup(g.name, g.parent);
        if (!added) {
            GT_LOG_ERROR(Address() << ": mixer group " << g.name << " has no parent " << g.parent
                                   << " or is named twice");
            continue;
        }
        added->volumeDb = g.volume;
        added->pitch = g.pitch;
    }
    // Runs after the groups, because exposing looks up the group and saves its loaded value as the
    // one ClearFloat restores.
    for (const auto& e : exposedParameters)
        if (!ExposeParameter(e.name, e.group, e.parameter))
            GT_LOG_ERROR(Address() << ": exposed parameter " << e.name << " names no group " << e.group);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    auto p = FindGroup(parent);
    // Names are unique across the whole mixer, not per parent, since FindGroup compares the bare
    // name and not the path.
    if (!p || name.empty() || FindGroup(name)) return nullptr;
    all_.push_back(std::make_shared<AudioMixerGroup>(name, p));
    return all_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : all_)
        if (g->GetName() == name) return g;
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    const std::string& subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    // A plain substring test: "Music" returns Master/Music and also Master/Music/Radio, and an
    // empty subPath matches every group.
    for (const auto& g : all_)
        if (g->Path().find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

bool AudioMixer::ExposeParameter(const std::string& name, const std::string& group,
                                 AudioMixerParameter parameter) {
    auto g = FindGroup(group);
    if (!g || name.empty() || Find(name)) return false;
    exposed_.push_back(
        {name, g, parameter, parameter == AudioMixerParameter::Volume ? g->volumeDb : g->pitch});
    return true;
}

// The pointer leads into exposed_, so it holds only until ExposeParameter next grows the vector;
// use it at once.
const AudioMixer::Exposed* AudioMixer::Find(const std::string& name) const {
    for (const auto& e : exposed_)
        if (e.name == name) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    const Exposed* e = Find(name);
    // std::clamp lets a NaN through, and from the group it would spread into the gain or pitch of
    // the sources below.
    if (!e || !std::isfinite(value)) return false;
    if (e->parameter == AudioMixerParameter::Volume)
        e->group->volumeDb = std::clamp(value, -80.0f, 20.0f);
    else
        e->group->pitch = std::clamp(value, 0.01f, 10.0f);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    const Exposed* e = Find(name);
    if (!e) return false;
    value = e->parameter == AudioMixerParameter::Volume ? e->group->volumeDb : e->group->pitch;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    const Exposed* e = Find(name);
    return e && SetFloat(name, e->initial);
}

bool ReadMixerGroupReference(const Value& v, std::string& address, std::shared_ptr<AudioMixer>& mixer,
                             std::shared_ptr<AudioMixerGroup>& group, ReadContext& ctx) {
    // Cleared before anything can fail, so a failed read never leaves the former group in use.
    mixer.reset();
    group.reset();
    // A refused reference keeps no address either, so what is written again can be read.
    auto refuse = [&](const std::string& why) {
        ctx.Error(why);
        address.clear();
        mixer.reset();
        return false;
    };
    if (!FieldCodec<std::string>::Read(v, address, ctx)) {
        address.clear();
        return false;
    }
    if (address.empty()) return true;
    // "audio/Mixer.json#Music" splits into the asset address "audio/Mixer.json" and the group
    // "Music".
    const size_t hash = address.find('#');
    if (hash == std::string::npos) return refuse("expected \"mixer address#group\", got \"" + address + "\"");
    const std::string mixerAddress = address.substr(0, hash);
    const std::string groupName = address.substr(hash + 1);
    std::string error;
    mixer = std::dynamic_pointer_cast<AudioMixer>(ctx.LoadAsset(mixerAddress, AudioMixer::StaticType(), error));
    if (!mixer) return refuse(error.empty() ? "no mixer at " + mixerAddress : error);
    group = mixer->FindGroup(groupName);
    if (!group) return refuse("mixer " + mixerAddress + " has no group " + groupName);
    return true;
}

}  // namespace engine
