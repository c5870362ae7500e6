/*
 * Turns frame time into fixed steps; in each step blockers come first, then a running managed
 * event, then the interest meter. Update feeds Step, Step calls Pick when a chance roll succeeds,
 * and Pick gathers offers from the registered sources and has one of them create an instance. That
 * instance is a raw pointer owned by its source, so the pointer, the source reference and the id
 * are forgotten together. Start has to run before the first Update so that the step length matches
 * framePerSecond.
 */
#include "game/world/events/GameEventAuthor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(GameEventAuthor, "GameEventAuthor") {
    t.Field("interestingOMeter", &GameEventAuthor::interestingOMeter)
        .Field("iMeterMax", &GameEventAuthor::iMeterMax)
        .Field("iMeterReduceRate", &GameEventAuthor::iMeterReduceRate)
        .Field("randomEventChanceCurve", &GameEventAuthor::randomEventChanceCurve)
        .Field("checkInterval", &GameEventAuthor::checkInterval)
        .Field("framePerSecond", &GameEventAuthor::framePerSecond);
}

void GameEventAuthor::Awake() { SetInstance(this); }

void GameEventAuthor::Start() {
    // The negated comparison also rejects NaN, which `<= 0` would let through. Step divides by
    // this value.
    if (!(iMeterMax > 0)) {
        GT_CLOG_ERROR("iMeterMax " << iMeterMax << " must be above 0; using " << kDefaultMeterMax);
        iMeterMax = kDefaultMeterMax;
    }
    if (framePerSecond <= 0) {
        GT_CLOG_ERROR("framePerSecond " << framePerSecond << " must be above 0; using " << kDefaultFramePerSecond);
        framePerSecond = kDefaultFramePerSecond;
    }
    deltaTime = 1.0 / framePerSecond;
    bonusWeight_.clear();
}

void GameEventAuthor::Update() {
    time += engine::Time::DeltaTime();
    // A slow frame runs several steps and carries the rest over: at 15 steps per second, a 0.15 s
    // frame runs two and keeps about 0.017 s.
    while (time >= deltaTime) {
        time -= deltaTime;
        Step(deltaTime);
    }
}

void GameEventAuthor::AddSource(IEventSource* source) {
    engine::Ref<IEventSource> ref(source);
    GT_CFAIL_IF(source && !ref, "an event source must be a component");
    if (!ref || std::find(eventSourceList_.begin(), eventSourceList_.end(), ref) != eventSourceList_.end()) return;
    eventSourceList_.push_back(ref);
}

void GameEventAuthor::RemoveSource(IEventSource* source) {
    std::erase_if(eventSourceList_, [source](const engine::Ref<IEventSource>& s) { return s.Get() == source; });
}

void GameEventAuthor::InvokeUnmanagedEvent(IUnmanagedEvent* event, UnmanagedEventFlags flags) {
    // A blocker is queued once, but the flags below count on a repeated call too. Only the pointer
    // is kept, so the blocker must stay alive until Step drops it.
    if (std::find(unmanagedEventList_.begin(), unmanagedEventList_.end(), event) == unmanagedEventList_.end())
        unmanagedEventList_.push_back(event);
    // A finished event is left for Step, which clears it and credits the meter.
    if ((flags & SUSPEND_MANAGE_EVENT) && managedEvent_ && managedSource_ && !managedEvent_->IsFinished()) {
        managedEvent_->SuspendEvent();
        ForgetManagedEvent();
    }
}

int GameEventAuthor::BonusWeight(const std::string& id) const {
    auto it = bonusWeight_.find(id);
    return it == bonusWeight_.end() ? 0 : it->second;
}

void GameEventAuthor::ForgetManagedEvent() {
    managedEvent_ = nullptr;
    managedSource_.Reset();
    managedEventId_.clear();
}

void GameEventAuthor::Step(double dt) {
    // Blockers leave in queue order, and the first one still running ends the step. Until the
    // queue is empty the meter, the check timer and the managed event's time-out all stand still.
    if (!unmanagedEventList_.empty()) {
        while (!unmanagedEventList_.empty()) {
            IUnmanagedEvent* first = unmanagedEventList_.front();
            if (first && !first->IsEnded()) return;
            unmanagedEventList_.erase(unmanagedEventList_.begin());
        }
        checkTimer = 0;
    }

    // The instance belongs to its source; a destroyed source took it along.
    if (managedEvent_ && !managedSource_) {
        GT_CLOG_WARNING("the source of event '" << managedEventId_ << "' is gone; forgetting it");
        ForgetManagedEvent();
    }
    if (managedEvent_) {
        if (managedEvent_->IsFinished()) {
            managedEvent_->ClearEventOnFinish();
            ForgetManagedEvent();
            // This may exceed iMeterMax; the clamp in the next idle step cuts it back, so 60 + 100
            // becomes 100 when the maximum is 100.
            interestingOMeter += 100;
            checkTimer = 0;
            return;
        }
        timeoutInterval -= dt;
        if (timeoutInterval > 0) return;
        managedEvent_->SuspendEvent();
        ForgetManagedEvent();
        // A timed-out event raises the meter less than a finished one, so the next roll uses a
        // lower point of the curve.
        interestingOMeter += 30;
        checkTimer = 0;
        return;
    }

    interestingOMeter = std::clamp(interestingOMeter - iMeterReduceRate * static_cast<float>(dt), 0.0f, iMeterMax);
    checkTimer += dt;
    if (checkTimer < checkInterval) return;
    checkTimer = 0;
    // The curve is read at the meter's fraction and its value counts as a probability: a curve
    // value of 0.4 gives 40, so rolls below 40 succeed.
    const float chance = randomEventChanceCurve.Evaluate(std::clamp(interestingOMeter / iMeterMax, 0.0f, 1.0f)) * 100;
    const float r = engine::Random::Range(0.0f, 100.0f);
    if (!(r < chance)) {
        GT_CLOG_ERROR("Fail to create! Next time");
        return;
    }
    double timeout = 0;
    std::string id;
    if (IEventInstance* instance = Pick(timeout, id)) {
        managedEvent_ = instance;
        managedEventId_ = id;
        timeoutInterval = timeout;
    }
}

// Merges all offers into one weighted list, draws from it, updates the bonuses and only then asks
// the source to create the event. A null result leaves Step without a managed event until the next
// check.
IGameEventAuthor::IEventInstance* GameEventAuthor::Pick(double& timeout, std::string& pickedId) {
    timeout = 0;
    if (eventSourceList_.empty()) return nullptr;
    selectorList_.clear();
    selectorListWeight_.clear();
    for (const engine::Ref<IEventSource>& source : eventSourceList_) {
        if (!source) continue;
        descriptorCaches_.clear();
        source->GetAllAvailableEvents(descriptorCaches_);
        for (const EventDescriptor& d : descriptorCaches_) {
            EventSelectorInstance candidate{source, d.id, d.suspendTime};
            // The same id from the same source counts once, with the weight and time-out of its
            // first offer.
            if (std::find(selectorList_.begin(), selectorList_.end(), candidate) != selectorList_.end()) continue;
            selectorList_.push_back(std::move(candidate));
            // An offer without a weight counts as 100. After being passed over twice it weighs
            // 180.
            selectorListWeight_.push_back(d.weight.value_or(100) + BonusWeight(d.id));
        }
    }
    descriptorCaches_.clear();
    if (selectorList_.empty()) return nullptr;

    int total = 0;
    for (int w : selectorListWeight_) total += w;
    // With weights 100 and 140 the draw runs from 0 to 239: 99 picks the first, 100 the second. If
    // every weight is 0, no running sum exceeds 0 and nothing is picked.
    const int a = total > 0 ? engine::Random::Range(0, total) : 0;
    int sum = 0;
    int picked = -1;
    for (size_t i = 0; i < selectorList_.size(); ++i) {
        sum += selectorListWeight_[i];
        if (sum > a) {
            picked = static_cast<int>(i);
            break;
        }
    }
    if (picked < 0) return nullptr;

    // Each loser gains 40 for later picks and the winner loses its bonus. Bonuses are keyed by id
    // alone, so sources offering the same id share one.
    for (size_t i = 0; i < selectorList_.size(); ++i) {
        if (static_cast<int>(i) == picked) bonusWeight_.erase(selectorList_[i].id);
        else bonusWeight_[selectorList_[i].id] += 40;
    }
    // A copy, because the list it comes from is cleared before the source is called.
    const EventSelectorInstance choice = selectorList_[picked];
    selectorList_.clear();
    selectorListWeight_.clear();

    IEventInstance* instance = nullptr;
    if (!choice.source || !choice.source->TryCreateEventInstance(choice.id, instance) || !instance) return nullptr;
    managedSource_ = choice.source;
    timeout = choice.suspendTime;
    pickedId = choice.id;
    return instance;
}
