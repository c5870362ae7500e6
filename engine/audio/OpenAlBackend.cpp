/*
 * Plays clips and streams through OpenAL voices, which callers know only by non-zero handles. Clip
 * voices share one cached buffer per clip, while each stream owns a voice and a set of buffers
 * that cycle between queued and free. A stream is fed by asking StreamWanted for the shortfall and
 * passing that much to Queue, which also starts the voice. EndFrame drops the cached buffers of
 * clips that have expired. Without GRIDTOWN_HAVE_OPENAL, opening just reports an error.
 */
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#ifdef GRIDTOWN_HAVE_OPENAL
#include <AL/al.h>
#include <AL/alc.h>
#endif

namespace engine {

#ifdef GRIDTOWN_HAVE_OPENAL
namespace {

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_NONE);  // distance gains are computed by the system
    }
    // Sources go before the clip buffers because OpenAL refuses to delete a buffer that is still
    // attached to a source. The context is released as current before it is destroyed, and the
    // device closes last.
    ~OpenAlBackend() override {
        for (auto& [h, src] : sources_) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        for (auto& [h, st] : streams_) DeleteStream(st);
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool IsNull() const override { return false; }

    // Returns 0 when the clip is null or empty, or when no buffer or source can be had.
    uint32_t Start(const std::shared_ptr<AudioClip>& clip, double frame, const VoiceParams& p) override {
        const ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        // Clears any error left by earlier calls, so the check below reflects alGenSources alone.
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this one is silent
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        // Positions are read relative to the listener, so VoiceParams must carry listener-relative
        // ones.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        Apply(src, p);
        alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        if (!p.paused)
            alSourcePlay(src);
        else
            alSourcePause(src);
        const uint32_t h = ++next_;
        sources_[h] = src;
        return h;
    }

    // Only mono and stereo map to the formats used here; anything else gives 0. The voice has no
    // data yet, so it stays silent until Queue supplies the first block.
    uint32_t StartStream(int channels, int frequency, const VoiceParams& p) override {
        if (channels < 1 || channels > 2 || frequency <= 0) return 0;
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        Apply(src, p);
        const uint32_t h = ++next_;
        Stream& st = streams_[h];
        st.src = src;
        st.channels = channels;
        st.frequency = frequency;
        st.pitch = p.pitch;
        st.paused = p.paused;
        return h;
    }

    // Reclaims the buffers already played, then returns how many more frames would fill the lead.
    // At 44100 Hz and pitch 1 the target is 5292 frames, so with 1000 still queued it asks for
    // 4292. Pitch 2 doubles the target, as frames are used up twice as fast; a pitch below 1 does
    // not shrink it.
    int StreamWanted(uint32_t handle) override {
        auto it = streams_.find(handle);
        if (it == streams_.end()) return 0;
        Stream& st = it->second;
        ALint processed = 0;
        alGetSourcei(st.src, AL_BUFFERS_PROCESSED, &processed);
        // OpenAL hands buffers back in the order they were queued, so the front of st.queued is
        // the one being unqueued.
        while (processed-- > 0 && !st.queued.empty()) {
            ALuint b = st.queued.front().first;
            alSourceUnqueueBuffers(st.src, 1, &b);
            st.queuedFrames -= st.queued.front().second;
            st.queued.pop_front();
            st.free.push_back(b);
        }
        // About 120 ms ahead at the playing rate covers a slow frame.
        const int target = static_cast<int>(st.frequency * 0.12f * std::max(1.0f, st.pitch));
        return std::max(0, target - st.queuedFrames);
    }

    void Queue(uint32_t handle, const int16_t* data, int frames) override {
        auto it = streams_.find(handle);
        if (it == streams_.end() || frames <= 0) return;
        Stream& st = it->second;
        alGetError();
        ALuint b = 0;
        // Reuses a played buffer when there is one, so a steady stream soon stops generating new
        // ones.
        if (!st.free.empty()) {
            b = st.free.back();
            st.free.pop_back();
        } else {
            alGenBuffers(1, &b);
            if (alGetError() != AL_NO_ERROR) return;
        }
        const ALenum format = st.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b, format, data, static_cast<ALsizei>(frames * st.channels * sizeof(int16_t)),
                     st.frequency);
        alSourceQueueBuffers(st.src, 1, &b);
        // Covers both the upload and the queueing. A buffer that failed is deleted and never
        // counted, which keeps queuedFrames in step with the real queue.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return;
        }
        st.queued.emplace_back(b, frames);
        st.queuedFrames += frames;
        // Starts the voice, and restarts it after an underrun.
        ALint state = 0;
        alGetSourcei(st.src, AL_SOURCE_STATE, &state);
        if (!st.paused && state != AL_PLAYING) alSourcePlay(st.src);
    }

    void Update(uint32_t handle, const VoiceParams& p) override {
        ALuint src = 0;
        if (auto st = streams_.find(handle); st != streams_.end()) {
            // Kept because StreamWanted sizes its lead by the pitch, and Queue must not start a
            // paused stream.
            st->second.pitch = p.pitch;
            st->second.paused = p.paused;
            src = st->second.src;
        } else if (auto it = sources_.find(handle); it != sources_.end()) {
            src = it->second;
        } else {
            return;
        }
        Apply(src, p);
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        // Resumes only from AL_PAUSED, so a voice that has played to its end is not restarted by a
        // parameter update.
        if (p.paused && state == AL_PLAYING)
            alSourcePause(src);
        else if (!p.paused && state == AL_PAUSED)
            alSourcePlay(src);
    }

    // Applies to clip voices only; a stream's handle is ignored.
    void Seek(uint32_t handle, double frame) override {
        auto it = sources_.find(handle);
        if (it != sources_.end()) alSourcei(it->second, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    }

    void Stop(uint32_t handle) override {
        if (auto st = streams_.find(handle); st != streams_.end()) {
            DeleteStream(st->second);
            streams_.erase(st);
            return;
        }
        auto it = sources_.find(handle);
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        sources_.erase(it);
    }

    // Returns false for streams and unknown handles. A paused voice counts as playing, which sets
    // it apart from one that has finished.
    bool Query(uint32_t handle, double& frame, bool& playing) override {
        auto it = sources_.find(handle);
        if (it == sources_.end()) return false;
        ALint state = 0, offset = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        alGetSourcei(it->second, AL_SAMPLE_OFFSET, &offset);
        playing = state == AL_PLAYING || state == AL_PAUSED;
        frame = offset;
        return true;
    }

    void EndFrame() override {
        // Buffers of clips nobody holds any more; their voices were stopped with them.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Buffer {
        // Weak, so the cache does not keep a clip alive and can tell when it has gone.
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };

    struct Stream {
        ALuint src = 0;
        int channels = 1;
        int frequency = 0;
        float pitch = 1;
        bool paused = false;
        std::deque<std::pair<ALuint, int>> queued;  // buffer, frames
        // Sum of the frame counts in queued, including the block now playing.
        int queuedFrames = 0;
        std::vector<ALuint> free;
    };

    // The source must stop and let go of its queue before the buffers can be deleted. The map
    // entry is left for the caller to erase.
    static void DeleteStream(Stream& st) {
        alSourceStop(st.src);
        alSourcei(st.src, AL_BUFFER, 0);  // detaches the queue
        for (auto& [b, n] : st.queued) alDeleteBuffers(1, &b);
        for (ALuint b : st.free) alDeleteBuffers(1, &b);
        alDeleteSources(1, &st.src);
        st.queued.clear();
        st.free.clear();
    }

    static void Apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        // OpenAL requires a pitch above zero, so zero, negative and NaN values become 0.001.
        alSourcef(src, AL_PITCH, p.pitch > 1e-3f ? p.pitch : 1e-3f);
        alSource3f(src, AL_POSITION, p.position.x, p.position.y, p.position.z);
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    // Returns the clip's cached buffer, uploading it on first use, or 0 on failure.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        if (!clip || clip->Samples() == 0) return 0;
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
        // An expired entry under this key means a new clip was allocated at a dead one's address,
        // so the old samples must not be reused.
        if (it != buffers_.end()) {
            alDeleteBuffers(1, &it->second.id);
            buffers_.erase(it);
        }
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(id, format, clip->Data().data(),
                     static_cast<ALsizei>(clip->Data().size() * sizeof(int16_t)), clip->Frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_[clip.get()] = {clip, id};
        return id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_map<uint32_t, ALuint> sources_;
    std::unordered_map<uint32_t, Stream> streams_;
    // Incremented before use and shared by both maps, so handles start at 1 and 0 can mean
    // failure.
    uint32_t next_ = 0;
};

}  // namespace

// On success the backend owns the device and context; on failure whatever was opened is released
// here and error says which step failed.
std::unique_ptr<AudioBackend> OpenOpenAl(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "alcOpenDevice failed";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "no OpenAL context";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

#else

std::unique_ptr<AudioBackend> OpenOpenAl(std::string& error) {
    error = "built without OpenAL";
    return nullptr;
}

#endif

}  // namespace engine
