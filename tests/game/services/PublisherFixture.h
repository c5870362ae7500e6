#pragma once
// A world with the publisher set on a services object, over stand-ins scripted per test and a
// call record in a fresh data folder.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/DataFolder.h"
#include "game/publisher/AnalyticsImpl.h"
#include "game/publisher/PublisherServices.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

class PublisherFixture : public WorldFixture {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("gt-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        previousData_ = engine::PersistentDataPath();
        engine::SetPersistentDataPath(dataDir_.string());
        engine::sdk::ResetStandIns();
        AnalyticsSdkInit::Reset();
        WorldFixture::SetUp();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        SelectServices("fallback");
        engine::sdk::ResetStandIns();
        AnalyticsSdkInit::Reset();
        engine::SetPersistentDataPath(previousData_);
        std::filesystem::remove_all(dataDir_);
    }
    // services.json in the data folder, read when the set is installed.
    void Script(const nlohmann::json& script) {
        std::ofstream(dataDir_ / "services.json") << script.dump();
    }
    engine::GameObject* Services() {
        SelectServices("publisher");
        engine::CreationBatch batch(World());
        auto* go = CreateObject("ThirdPartyPlugin");
        go->AddComponent<ThirdPartyPlugin>();
        go->AddComponent<DummyThirdParty>();
        return go;
    }
    // The record's lines of one SDK call, parsed.
    static std::vector<nlohmann::json> Calls(const std::string& sdk, const std::string& call = {}) {
        std::vector<nlohmann::json> out;
        for (const auto& l : engine::sdk::CallRecord::Lines()) {
            auto j = nlohmann::json::parse(l);
            if (j["sdk"] == sdk && (call.empty() || j["call"] == call)) out.push_back(j);
        }
        return out;
    }
    // Steps until the worker-thread dependency check has completed.
    void WaitForInit() {
        for (int i = 0; i < 2000 && !AnalyticsSdkInit::IsInit(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            StepFrames(1);
        }
    }
    std::filesystem::path dataDir_;
    std::string previousData_;
};

}  // namespace gridtown::testing
