#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioBackend;

// Drives the sources once a frame after LateUpdate: positions relative to the listener, mixer
// gains and pitches, playback clocks and clip ends. Opens OpenAL unless the World is headless;
// with no device it logs one line and uses the null output, which keeps every clock running.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(bool headless);
    ~AudioSystem() override;

    void OnAfterLateUpdate() override;

    bool IsNullOutput() const;
    size_t SourceCount() const { return sources_.size(); }
    static constexpr float kSpeedOfSound = 343;

    // Used by the components.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);
    void Release(AudioSource& s);
    void Seek(AudioSource& s);
    AudioBackend& Backend() { return *backend_; }

private:
    void UpdateSource(AudioSource& s, float dt, int64_t frame);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<int16_t> streamScratch_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    glm::vec3 listenerPosition_{0};
    glm::quat listenerRotation_{1, 0, 0, 0};
    glm::vec3 listenerVelocity_{0};
    glm::vec3 lastListenerPosition_{0};
    bool hasLastListener_ = false;
    bool warnedListeners_ = false;
};

// Adds the audio system to a World (once, headless by the World's config); returns it.
AudioSystem* InstallAudio(World& world);

}  // namespace engine
