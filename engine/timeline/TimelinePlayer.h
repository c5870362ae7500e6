#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

// Binds a track's `binding` name to an object of the player's own scene file.
struct TimelineBinding {
    GT_RECORD(TimelineBinding)
public:
    std::string name;
    Ref<GameObject> target;
};

// Implemented by components that take a signal track's markers (on the track's bound object, or
// on the player's object when the track binds nothing).
class ITimelineSignalReceiver {
public:
    virtual ~ITimelineSignalReceiver() = default;
    virtual void OnTimelineSignal(const std::string& name) = 0;
};

enum class TimelineWrap { Stop = 0, Loop = 1 };
enum class TimelineTimeUpdate { Game = 0, Unscaled = 1 };

// Plays a timeline asset on the bound objects. Signals are raised in time order as play crosses
// them, once per pass, also when a long frame or a forward SetTime made while playing passes over
// them; a handler that pauses or stops the player holds back the later ones until play goes on.
// A muted root track neither evaluates nor signals. `stopped` is raised once per Stop or end
// (never on Pause); at the end the player stops (time back to 0) or loops.
class TimelinePlayer : public Component {
    GT_TYPE(TimelinePlayer, Component)
public:
    std::shared_ptr<TimelineAsset> timeline;
    std::vector<TimelineBinding> bindings;
    bool playOnAwake = false;
    TimelineWrap wrapMode = TimelineWrap::Stop;
    TimelineTimeUpdate timeUpdateMode = TimelineTimeUpdate::Game;

    Event<TimelinePlayer*> stopped;
    Event<const std::string&> signalRaised;

    // From 0 when stopped; from the current time when paused.
    void Play();
    void Pause();
    void Resume();
    void Stop();
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }

    double Time() const { return time_; }
    // Clamped to [0, duration]. While playing, a jump forward still raises the signals it passes
    // on the next update; any other jump moves the signal cursor with it.
    void SetTime(double t);
    // Applies the unmuted tracks at the current time now.
    void Evaluate();
    double Duration() const { return timeline ? timeline->duration : 0; }

    int RootTrackCount() const { return timeline ? timeline->RootTrackCount() : 0; }
    // Out-of-range indexes are ignored (logged).
    void MuteRootTrack(int index);
    void UnmuteRootTrack(int index);
    bool IsRootTrackMuted(int index) const { return muted_.count(index) > 0; }
    // Earliest start of a root track's content (0 for an empty or unknown track).
    double RootTrackStart(int index) const;

    GameObject* ResolveBinding(const std::string& name) const;

protected:
    void Start() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    // Raises the signals in [cursor_, limit) (and at limit when includeLimit); false when a
    // handler paused or stopped the player.
    bool RaiseSignals(double limit, bool includeLimit);
    void Deliver(const SignalTrack& track, const SignalMarker& marker);
    void EndStop();

    State state_ = State::Stopped;
    double time_ = 0;
    double cursor_ = 0;  // signals before it were raised in this pass
    std::set<int> muted_;
};

}  // namespace engine
