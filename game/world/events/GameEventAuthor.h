#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "game/framework/IGameEventAuthor.h"

// The world-event director: an interest meter that falls with time and rises after each event,
// a chance roll from a curve of the meter every check interval, a weighted pick among what the
// sources offer, and at most one managed event at a time. Blockers hold it still.
class GameEventAuthor : public engine::Component, public IGameEventAuthor {
    GT_TYPE(GameEventAuthor, engine::Component)
public:
    static constexpr float kDefaultMeterMax = 100;
    static constexpr int kDefaultFramePerSecond = 15;

    struct EventSelectorInstance {
        engine::Ref<IEventSource> source;
        std::string id;
        float suspendTime = 0;
        bool operator==(const EventSelectorInstance& o) const { return source == o.source && id == o.id; }
    };

    float interestingOMeter = 0;
    float iMeterMax = kDefaultMeterMax;
    float iMeterReduceRate = 1;
    engine::AnimationCurve randomEventChanceCurve;
    float checkInterval = 30;
    int framePerSecond = kDefaultFramePerSecond;

    double checkTimer = 0;
    double timeoutInterval = 0;
    double deltaTime = 1.0 / kDefaultFramePerSecond;
    double time = 0;

    void AddSource(IEventSource* source) override;
    void RemoveSource(IEventSource* source) override;
    void InvokeUnmanagedEvent(IUnmanagedEvent* event, UnmanagedEventFlags flags) override;

    // One director step of `dt` seconds; Update runs these at the fixed rate.
    void Step(double dt);

    IEventInstance* ManagedEvent() const { return managedEvent_; }
    // The running event's id within its source; empty when none runs.
    const std::string& ManagedEventId() const { return managedEventId_; }
    const std::vector<IUnmanagedEvent*>& UnmanagedEvents() const { return unmanagedEventList_; }
    int BonusWeight(const std::string& id) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The picked event's instance and time-out, or null.
    IEventInstance* Pick(double& timeout, std::string& pickedId);
    void ForgetManagedEvent();

    IEventInstance* managedEvent_ = nullptr;
    engine::Ref<IEventSource> managedSource_;  // the instance belongs to it
    std::string managedEventId_;
    std::vector<engine::Ref<IEventSource>> eventSourceList_;
    std::vector<IUnmanagedEvent*> unmanagedEventList_;
    std::map<std::string, int> bonusWeight_;
    std::vector<EventSelectorInstance> selectorList_;
    std::vector<EventDescriptor> descriptorCaches_;
    std::vector<int> selectorListWeight_;
};
