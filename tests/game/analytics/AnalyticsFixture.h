#pragma once
// Log components against a recording services sink, through the real activity tracker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/activity/GameActivityTracker.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

// Keeps every analytics event ("name" or "name:param") and counts interstitial requests.
class RecordingServices : public DummyThirdParty {
public:
    void LogEventCustom(const std::string& name) override { events.push_back(name); }
    void LogEventCustom(const std::string& name, const std::string& param) override {
        events.push_back(name + ":" + param);
    }
    void ShowInterstitial() override { ++interstitials; }
    std::vector<std::string> events;
    int interstitials = 0;
};

class AnalyticsFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::CreationBatch batch(World());
        auto* go = CreateObject("ThirdPartyPlugin");
        go->AddComponent<ThirdPartyPlugin>();
        sink = go->AddComponent<RecordingServices>();
        tape.Bind(GameActivityTracker::OnTriggerAdsEvent(), [this] { ++triggers; });
    }
    // A component on its own object.
    template <class T>
    T* Add(const std::string& name) {
        return CreateObject(name)->AddComponent<T>();
    }
    // What the events since the last call sent.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        out.swap(sink->events);
        return out;
    }
    int TakeTriggers() { return std::exchange(triggers, 0); }

    RecordingServices* sink = nullptr;
    int triggers = 0;
    EventTape tape;
};

}  // namespace gridtown::testing
