#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// A bus sources are routed to. Gains and pitches multiply down the chain to Master.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}

    const std::string& GetName() const { return name_; }
    const AudioMixerGroup* GetParent() const { return parent_.get(); }
    // "Master/Music/Radio".
    std::string Path() const;

    float volumeDb = 0;  // -80 dB is silence
    float pitch = 1;

    // This group and its parents.
    float ChainGain() const;
    float ChainPitch() const;

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
};

enum class AudioMixerParameter { Volume = 0, Pitch = 1 };

struct AudioMixerGroupInfo {
    GT_RECORD(AudioMixerGroupInfo)
public:
    std::string name;
    std::string parent = "Master";
    float volume = 0;  // dB
    float pitch = 1;
};

struct ExposedParameterInfo {
    GT_RECORD(ExposedParameterInfo)
public:
    std::string name;
    std::string group;
    AudioMixerParameter parameter = AudioMixerParameter::Volume;
};

// Mixer groups under one Master, and float parameters exposed by name (volumes in dB).
// A data asset in content: {"type": "AudioMixer", "fields": {"groups": [...], "exposedParameters": [...]}};
// sources name a group as "audio/Mixer.json#Music".
class AudioMixer : public Asset {
    GT_TYPE(AudioMixer, Asset)
public:
    AudioMixer();

    std::vector<AudioMixerGroupInfo> groups;
    std::vector<ExposedParameterInfo> exposedParameters;

    void OnLoaded() override;

    const std::shared_ptr<AudioMixerGroup>& Master() const { return all_.front(); }
    // Null when the parent is unknown or the name is taken.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, const std::string& parent = "Master");
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
    // Groups whose path contains subPath ("Music", "Master/SFX").
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;

    bool ExposeParameter(const std::string& name, const std::string& group, AudioMixerParameter parameter);
    // False for an unknown name. Volumes clamp to [-80, 20] dB, pitches to [0.01, 10].
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Back to the value the group had when the parameter was exposed.
    bool ClearFloat(const std::string& name);

private:
    struct Exposed {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
        AudioMixerParameter parameter;
        float initial;
    };
    const Exposed* Find(const std::string& name) const;

    std::vector<std::shared_ptr<AudioMixerGroup>> all_;
    std::vector<Exposed> exposed_;
};

// -80 dB and below is silence.
float DecibelsToGain(float db);
float GainToDecibels(float gain);

// Reads a mixer group reference written "audio/Mixer.json#GroupName" (empty = none): loads the
// mixer through the context and finds the group; errors go to the context.
bool ReadMixerGroupReference(const Value& v, std::string& address, std::shared_ptr<AudioMixer>& mixer,
                             std::shared_ptr<AudioMixerGroup>& group, ReadContext& ctx);

}  // namespace engine
