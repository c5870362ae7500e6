#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/framework/IGameEventAuthor.h"
#include "game/world/events/ItemDropTable.h"
#include "game/world/rewards/FortuneData.h"

// The lucky wheel's model: a real-time countdown to the next spin, one free spin per calendar
// day, the wheel's five weighted slots, the roll and its payment. Offered to the world-event
// director once the countdown is over.
class LuckySpinManager : public engine::Component, public IGameEventAuthor::IEventSource {
    GT_TYPE(LuckySpinManager, engine::Component)
public:
    static constexpr const char* keyInterval = "timeToCountdown";
    static constexpr const char* keyDaily = "todayIsPresent";
    static constexpr const char* kEventId = "lucky_spin_event";
    static constexpr float kEventTimeOut = 99999;

    class EventInstance : public IGameEventAuthor::IEventInstance {
    public:
        bool finished = false;
        bool IsFinished() const override { return finished; }
        void SuspendEvent() override { finished = true; }
        void ClearEventOnFinish() override {}
    };

    std::vector<std::string> idItemsForTest;
    std::shared_ptr<FortuneData> data;
    int timeToCountdown = 300;
    std::vector<std::string> idItems;
    int currentTimeToCountdown = 0;
    // The local date (yyyymmdd) of the last free spin as last read or written.
    int currentDay = 0;
    bool isStopTime = false;
    bool isShowPopup = true;
    std::vector<ItemDropTable::ItemRollInput> inputList;
    EventInstance eventInstance;

    engine::Event<const std::string&> OnTick;
    engine::Event<bool> OnTimeUp;
    engine::Event<> OnHaveSpinFree;
    engine::Event<bool> OnActiveSpin;
    engine::Event<> OnUpdateItems;
    engine::Event<const std::string&, int> OnClaimId;
    engine::Event<> OnSpinDone;
    engine::Event<> OnCloseLuckySpin;

    void Init(int time);
    void SetUp();
    void Generate();
    bool IsHaveFreeSpin();
    void StartCountdownForFreeTicket();
    void StarCountdown();
    bool IsCountdownHasEnded() const { return currentTimeToCountdown <= 0; }
    // Icon addresses of the wheel's ids in slot order; ids the shop does not hold are skipped.
    void SetItemForWheel(std::vector<std::string>& cacheImgItems) const;
    void SetItemsForWheel(const std::vector<std::string>& listItemId);
    void ActiveSpin(bool isShowFullPopup) { OnActiveSpin.Raise(isShowFullPopup); }
    void InvokeClosePopup() { OnCloseLuckySpin.Raise(); }
    void InvokeSpinDone() { OnSpinDone.Raise(); }
    void SaveCurrentTime();
    bool IsCounting() const { return counting_; }
    // Today's local date as stored under "todayIsPresent".
    static int TodayKey();

    void GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) override;
    bool TryCreateEventInstance(const std::string& id, IGameEventAuthor::IEventInstance*& instance) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { SaveCurrentTime(); }

private:
    engine::Routine StartUp(int time);
    engine::Routine Countdown();
    void LoadTime();
    void StartClock();
    void OnClosed() { eventInstance.finished = true; }

    bool counting_ = false;
    bool initialized_ = false;
};
