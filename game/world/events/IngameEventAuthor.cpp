/*
 * Watches the player's situation and queues a matching blocker on the event director while that
 * situation lasts. Begin first waits through the pre-game routine, then subscribes the blockers
 * and fills the list that Update walks. From then on a blocker learns its state by polling in its
 * own Update or through event callbacks, and the component's Update queues it once per occurrence.
 * The director keeps raw pointers to these blockers and lets go of one only after IsEnded turns
 * true.
 */
#include "game/world/events/IngameEventAuthor.h"

#include "engine/core/Log.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/INavigationHint.h"
#include "game/framework/ITutorialManager.h"
#include "game/framework/IngameEventHooks.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/events/GameEventAuthor.h"

namespace {

template <class T>
void BlockerFields(engine::TypeBuilder<T>& t) {
    using Base = IngameEventAuthor::BaseEvent;
    // Flags and HasUpdate belong to BaseEvent, so their member pointers are cast to the derived
    // type being registered.
    t.Field("Flags", static_cast<IGameEventAuthor::UnmanagedEventFlags T::*>(&Base::Flags))
        .Field("HasUpdate", static_cast<bool T::*>(&Base::HasUpdate));
}

}  // namespace

GT_DEFINE_TYPE(IngameEventAuthor::DeadEvent, "IngameEventAuthor.DeadEvent") { BlockerFields(t); }
GT_DEFINE_TYPE(IngameEventAuthor::InMissionEvent, "IngameEventAuthor.InMissionEvent") { BlockerFields(t); }
GT_DEFINE_TYPE(IngameEventAuthor::InBuildingEvent, "IngameEventAuthor.InBuildingEvent") { BlockerFields(t); }
GT_DEFINE_TYPE(IngameEventAuthor::InPoliceChaseEvent, "IngameEventAuthor.InPoliceChaseEvent") {
    BlockerFields(t);
    t.Field("StarCountAsEvent", &IngameEventAuthor::InPoliceChaseEvent::StarCountAsEvent);
}
GT_DEFINE_TYPE(IngameEventAuthor::IntroPlayingEvent, "IngameEventAuthor.IntroPlayingEvent") { BlockerFields(t); }
GT_DEFINE_TYPE(IngameEventAuthor::IsHintPlaying, "IngameEventAuthor.IsHintPlaying") { BlockerFields(t); }

GT_DEFINE_TYPE(IngameEventAuthor, "IngameEventAuthor") {
    t.Field("deadEvt", &IngameEventAuthor::deadEvt)
        .Field("inMissionEvt", &IngameEventAuthor::inMissionEvt)
        .Field("inBuildingEvt", &IngameEventAuthor::inBuildingEvt)
        .Field("inPoliceChaseEvt", &IngameEventAuthor::inPoliceChaseEvt)
        .Field("inIntroPlayingEvt", &IngameEventAuthor::inIntroPlayingEvt)
        .Field("isHintPlayingEvt", &IngameEventAuthor::isHintPlayingEvt)
        .Field("author", &IngameEventAuthor::author);
}

void IngameEventAuthor::DeadEvent::Init() {
    // Either hook may be unset or return null, and that subscription is then skipped. The
    // callbacks capture this, so Deinit has to remove them before the blocker goes away.
    engine::Event<>* despawn = IngameEventHooks::despawnPlayerEvent ? IngameEventHooks::despawnPlayerEvent() : nullptr;
    engine::Event<>* spawn = IngameEventHooks::spawnPlayerEvent ? IngameEventHooks::spawnPlayerEvent() : nullptr;
    if (despawn) despawnToken_ = despawn->Add([this] { OnDespawn(); });
    if (spawn) spawnToken_ = spawn->Add([this] { OnSpawn(); });
}

void IngameEventAuthor::DeadEvent::Deinit() {
    // Only while the spawner still exists: a gone spawner took its events along.
    if (engine::Event<>* e = IngameEventHooks::despawnPlayerEvent ? IngameEventHooks::despawnPlayerEvent() : nullptr)
        e->Remove(despawnToken_);
    if (engine::Event<>* e = IngameEventHooks::spawnPlayerEvent ? IngameEventHooks::spawnPlayerEvent() : nullptr)
        e->Remove(spawnToken_);
}

void IngameEventAuthor::InMissionEvent::Update() {
    IsAnyMissionActived = IngameEventHooks::hasActiveMission && IngameEventHooks::hasActiveMission();
    Ended = !IsAnyMissionActived;
}

void IngameEventAuthor::InBuildingEvent::Update() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    // A missing registry or local character counts as being outside, so the blocker ends instead
    // of holding the director.
    IsPlayerAtBuilding = local && local->IsAtTheBuilding();
    Ended = !IsPlayerAtBuilding;
}

void IngameEventAuthor::InPoliceChaseEvent::Update() {
    StarCount = IngameEventHooks::starCount ? IngameEventHooks::starCount() : 0;
    // The exact opposite of IsInvokeable: with a threshold of 2, one star ends the blocker and two
    // stars hold it. An unset hook counts as no stars.
    Ended = StarCount < StarCountAsEvent;
}

void IngameEventAuthor::FlagEvent::Follow(engine::Event<bool>& source) {
    // Kept for Deinit, so the source has to outlive the subscription.
    source_ = &source;
    token_ = source.Add([this](bool isPlaying) { OnFlag(isPlaying); });
}

void IngameEventAuthor::FlagEvent::Deinit() {
    // The null check makes Deinit harmless before Follow and on a second call.
    if (source_) source_->Remove(token_);
    source_ = nullptr;
}

void IngameEventAuthor::IntroPlayingEvent::Init() { Follow(GameWorldEvent::OnIntroPlaying); }
void IngameEventAuthor::IsHintPlaying::Init() { Follow(GameWorldEvent::OnHintPlayingEvt); }

void IngameEventAuthor::Start() { StartRoutine(Begin()); }

engine::Routine IngameEventAuthor::Begin() {
    runNormalRoutine = false;
    co_await engine::WaitForFrame();
    co_await PreGameRoutine();
    co_await engine::WaitForFrame();
    BaseEvent* all[] = {&deadEvt, &inMissionEvt, &inBuildingEvt, &inPoliceChaseEvt, &inIntroPlayingEvt, &isHintPlayingEvt};
    // No wait lies between subscribing and filling the list, so OnDestroy finds either no
    // subscriptions or all of them in events.
    for (BaseEvent* e : all) e->Init();
    events.assign(std::begin(all), std::end(all));
    runNormalRoutine = true;
}

engine::Routine IngameEventAuthor::PreGameRoutine() {
    if (!author) GT_CLOG_ERROR("no world-event director set; random events never start");
    // The director stays off until the end of this routine, so no random event can start during
    // the tutorial or the waits.
    if (author) author->SetEnabled(false);

    ITutorialManager* tutorial = ITutorialManager::Instance();
    if (!tutorial) {
        GT_CLOG_WARNING("no tutorial manager in the scene: the tutorial counts as finished");
    } else if (!tutorial->HasPlayerFinishTutorial()) {
        tutorial->TriggerTutorial();
        // This blocker is not in events, so it is queued here directly and Update does not handle
        // it.
        tutorialEvt_ = std::make_unique<InTutorialEvent>();
        tutorialEvt_->OnTutorialActive();
        if (IGameEventAuthor* director = IGameEventAuthor::Instance())
            director->InvokeUnmanagedEvent(tutorialEvt_.get(), IGameEventAuthor::NONE);
        // The manager is looked up again on each check because it may disappear during the wait; a
        // missing one counts as finished.
        co_await engine::WaitUntil([] {
            ITutorialManager* t = ITutorialManager::Instance();
            return !t || t->HasPlayerFinishTutorial();
        });
        // The blocker is marked as ended but not freed, because the director may still hold its
        // pointer until its next step.
        tutorialEvt_->OnTutorialDeactive();
    }

    if (!INavigationHint::Instance()) GT_CLOG_WARNING("no hint module in the scene: the navigation hint counts as shown");
    co_await engine::WaitUntil([] {
        INavigationHint* hint = INavigationHint::Instance();
        return !hint || hint->IsFinishVehicleNavigation();
    });

    co_await engine::WaitForFrame();
    co_await engine::WaitForSeconds(2);
    GT_CLOG_INFO("Show daily reward here! If player hasn't received it yet!");
    if (IngameEventHooks::showDailyReward) IngameEventHooks::showDailyReward();

    // The events list is still empty here, so Update has nothing to walk until Begin resumes and
    // fills it.
    runNormalRoutine = true;
    preGameDone_ = true;
    if (author) author->SetEnabled(true);
}

// Polls each blocker before looking at its state, so a change is acted on in the same frame.
void IngameEventAuthor::Update() {
    if (!runNormalRoutine) return;
    IGameEventAuthor* director = IGameEventAuthor::Instance();
    for (BaseEvent* e : events) {
        // HasUpdate is false by default, and a polling blocker whose flag is not set keeps its
        // initial state and is not queued.
        if (e->HasUpdate) e->Update();
        // IsInvoked keeps a lasting state from being queued every frame. When the state ends, this
        // frame only resets the flag; the blocker can be queued again from the next Update on.
        if (e->IsInvoked) {
            if (e->IsEnded()) e->IsInvoked = false;
        } else if (e->IsInvokeable() && director) {
            // Without a director IsInvoked stays false, so the blocker is tried again next frame.
            director->InvokeUnmanagedEvent(e, e->Flags);
            e->IsInvoked = true;
        }
    }
}

void IngameEventAuthor::OnDestroy() {
    // Removes the callbacks that capture the blockers before these members are destroyed. The list
    // is empty if Begin never got that far.
    for (BaseEvent* e : events) e->Deinit();
    events.clear();
}
