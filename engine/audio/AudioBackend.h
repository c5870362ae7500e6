#pragma once
// The output behind the audio system. Internal to engine/audio.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    glm::vec3 position{0, 0, -1};  // listener space, OpenAL axes (-z ahead)
    bool loop = false;
    bool paused = false;
};

// The null output: takes every call and plays nothing. The clock lives in the sources.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool IsNull() const { return true; }
    // A handle for a new voice from the given frame; 0 when it cannot play (silence).
    virtual uint32_t Start(const std::shared_ptr<AudioClip>& clip, double frame, const VoiceParams& p) {
        return 0;
    }
    // A voice fed block by block through Queue; 0 when it cannot play.
    virtual uint32_t StartStream(int channels, int frequency, const VoiceParams& p) { return 0; }
    // Frames the streamed voice wants queued now; -1 when the output keeps no queue.
    virtual int StreamWanted(uint32_t handle) { return -1; }
    virtual void Queue(uint32_t handle, const int16_t* data, int frames) {}
    virtual void Update(uint32_t handle, const VoiceParams& p) {}
    virtual void Seek(uint32_t handle, double frame) {}
    virtual void Stop(uint32_t handle) {}
    // The device's position and whether it still plays; false when the output keeps no clock.
    virtual bool Query(uint32_t handle, double& frame, bool& playing) { return false; }
    virtual void EndFrame() {}
};

// Null, with the reason, when no device opens or OpenAL is not built in.
std::unique_ptr<AudioBackend> OpenOpenAl(std::string& error);

}  // namespace engine
