#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/IGameEventAuthor.h"

class GameEventAuthor;

// The world-event director's companion: runs the pre-game routine (tutorial, navigation hint,
// a short wait) with the director switched off, then queues a blocker on the director while
// the player is dead, in a side mission, in a building, wanted, in an intro or in a hint.
class IngameEventAuthor : public engine::Component {
    GT_TYPE(IngameEventAuthor, engine::Component)
public:
    class BaseEvent : public IGameEventAuthor::IUnmanagedEvent {
    public:
        IGameEventAuthor::UnmanagedEventFlags Flags = IGameEventAuthor::NONE;
        bool HasUpdate = false;
        bool Ended = true;
        bool IsInvoked = false;

        bool IsEnded() const override { return Ended; }
        virtual bool IsInvokeable() const { return false; }
        virtual void Init() {}
        virtual void Deinit() {}
        virtual void Update() {}
    };
    class DeadEvent : public BaseEvent {
        GT_RECORD(DeadEvent)
    public:
        bool isReviving = false;
        bool IsInvokeable() const override { return isReviving; }
        void Init() override;
        void Deinit() override;
        void OnDespawn() { isReviving = true, Ended = false; }
        void OnSpawn() { isReviving = false, Ended = true; }

    private:
        engine::Event<>::Token despawnToken_{}, spawnToken_{};
    };
    // Polls the side-mission service, so a mission ended any way releases it.
    class InMissionEvent : public BaseEvent {
        GT_RECORD(InMissionEvent)
    public:
        bool IsAnyMissionActived = false;
        bool IsInvokeable() const override { return IsAnyMissionActived; }
        void Update() override;
    };
    class InBuildingEvent : public BaseEvent {
        GT_RECORD(InBuildingEvent)
    public:
        bool IsPlayerAtBuilding = false;
        bool IsInvokeable() const override { return IsPlayerAtBuilding; }
        void Update() override;
    };
    class InPoliceChaseEvent : public BaseEvent {
        GT_RECORD(InPoliceChaseEvent)
    public:
        int StarCountAsEvent = 2;
        int StarCount = 0;
        bool IsInvokeable() const override { return StarCount >= StarCountAsEvent; }
        void Update() override;
    };
    // Follows a GameWorldEvent flag raised true and false by its owner.
    class FlagEvent : public BaseEvent {
    public:
        bool playing = false;
        bool IsInvokeable() const override { return playing; }
        void Deinit() override;
        void OnFlag(bool isPlaying) { playing = isPlaying, Ended = !isPlaying; }

    protected:
        void Follow(engine::Event<bool>& source);

    private:
        engine::Event<bool>* source_ = nullptr;
        engine::Event<bool>::Token token_{};
    };
    class IntroPlayingEvent : public FlagEvent {
        GT_RECORD(IntroPlayingEvent)
    public:
        void Init() override;
    };
    class IsHintPlaying : public FlagEvent {
        GT_RECORD(IsHintPlaying)
    public:
        void Init() override;
    };
    class InTutorialEvent : public BaseEvent {
    public:
        bool isTutorialActive = false;
        bool IsInvokeable() const override { return isTutorialActive; }
        void OnTutorialActive() { isTutorialActive = true, Ended = false; }
        void OnTutorialDeactive() { isTutorialActive = false, Ended = true; }
    };

    DeadEvent deadEvt;
    InMissionEvent inMissionEvt;
    InBuildingEvent inBuildingEvt;
    InPoliceChaseEvent inPoliceChaseEvt;
    IntroPlayingEvent inIntroPlayingEvt;
    IsHintPlaying isHintPlayingEvt;
    engine::Ref<GameEventAuthor> author;

    std::vector<BaseEvent*> events;
    bool runNormalRoutine = false;
    // True once the routine has switched the director on.
    bool PreGameDone() const { return preGameDone_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Begin();
    engine::Routine PreGameRoutine();

    std::unique_ptr<InTutorialEvent> tutorialEvt_;
    bool preGameDone_ = false;
};
