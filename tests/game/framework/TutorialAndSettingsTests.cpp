/*
 * Covers two kinds of saved state kept as JSON in the preferences: tutorial progress with its
 * mission rewards, and graphics settings. Both managers read their record in their first frame and
 * store defaults when there is none, so the tests write the preference, add the component and then
 * step. The tutorial store pays rewards into the progress manager's profile. The settings manager
 * passes its preset to listeners and derives a quality level that is static and so outlives any
 * one manager.
 */
#include <gtest/gtest.h>

#include "engine/prefs/JsonRecord.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/GameConfig.h"
#include "game/framework/SettingManager.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

class TutorialStore : public SavedStateTest {
protected:
    // Key and library are set before the first frame, when the store initialises. The caller has
    // to step that frame; until then progress and rewards come back as null.
    AchievementRewardManager* AddStore(std::shared_ptr<AchievementRewardLibrary> library = nullptr) {
        auto* store = CreateObject("Store")->AddComponent<AchievementRewardManager>();
        store->bridgeKey = "TUTORIAL_PROGRESS";
        store->inputLibrary = std::move(library);
        return store;
    }
};

TEST_F(TutorialStore, FirstStartStoresTheDefaultsAndAStoredRecordReadsBack) {
    auto* store = AddStore();
    EXPECT_EQ(store->SubMissionTutorialProgress(), nullptr);
    StepFrames(1);
    ASSERT_NE(store->SubMissionTutorialProgress(), nullptr);
    EXPECT_TRUE(store->IsInitialized());
    EXPECT_EQ(engine::Prefs::GetString("TUTORIAL_PROGRESS"),
              R"({"FinishMainMenuTutorial":false,"FinishGameplayTutorial":false,"FinishMissions":[]})");

    // The logged field tells whether reading the record should write an error.
    struct Case {
        const char* stored;
        bool menu, gameplay;
        std::vector<std::string> missions;
        bool logged;
    };
    // Fields absent from a record read as false and unknown ones such as "other" are skipped, both
    // without an error. Text that is not JSON gives the defaults and is logged.
    for (const Case& k :
         {Case{R"({"FinishMainMenuTutorial":true,"FinishGameplayTutorial":true,"FinishMissions":["m1"]})",
               true,
               true,
               {"m1"},
               false},
          Case{R"({"FinishGameplayTutorial":true,"other":3})", false, true, {}, false},
          Case{"", false, false, {}, false}, Case{"{oops", false, false, {}, true}}) {
        engine::Prefs::SetString("TUTORIAL_PROGRESS", k.stored);
        ClearLog();
        // Reads the record again on a store that is already running, so the cases need no new
        // component or frame.
        store->Load();
        const MissionTutorialProgress* p = store->SubMissionTutorialProgress();
        EXPECT_EQ(p->FinishMainMenuTutorial, k.menu) << k.stored;
        EXPECT_EQ(p->FinishGameplayTutorial, k.gameplay) << k.stored;
        EXPECT_EQ(p->FinishMissions, k.missions) << k.stored;
        EXPECT_EQ(!Errors().empty(), k.logged) << k.stored;
        // Loading also rewrites the record in full form: the one holding just a gameplay flag and
        // "other" comes back with the store's own fields.
        EXPECT_EQ(engine::Prefs::GetString("TUTORIAL_PROGRESS"), engine::ToJson(*p))
            << "stored again at once";
    }
}

TEST_F(TutorialStore, StoryMissionRewardsPayThroughTheProgressManager) {
    auto library = std::make_shared<AchievementRewardLibrary>();
    // The second mission_1 would pay 1 coin instead of 500, so the amount paid shows which of the
    // two was kept.
    library->Rewards = {{"mission_1", {{"COIN_TYPE", 500}, {"GEM_TYPE", 1}}},
                        {"penalty", {{"COIN_TYPE", -1000}}},
                        {"mission_1", {{"COIN_TYPE", 1}}}};
    auto* pm = AddProgressManager();
    auto* store = AddStore(library);
    EXPECT_EQ(store->GetReward("mission_1"), nullptr) << "not initialised yet";
    StepFrames(1);
    int raised = 0;
    pm->OnUpdateCurrency.Add([&] { ++raised; });
    std::vector<PlayerCurrency> paid;
    EXPECT_TRUE(store->ApplyReward("mission_1", paid));
    EXPECT_EQ(paid, (std::vector<PlayerCurrency>{{"COIN_TYPE", 500}, {"GEM_TYPE", 1}}))
        << "a repeated id keeps the first";
    EXPECT_EQ(pm->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, 500);
    EXPECT_EQ(pm->CurrentProfile().GetCurrency("GEM_TYPE")->Ammount, 1);
    // The event fires once for each currency in the reward, not once for the whole reward: coins
    // and gems make two.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(pm->SaveFlag());
    store->ApplyReward("penalty", paid);
    // 500 - 1000 would be -500; the balance stops at zero.
    EXPECT_EQ(pm->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, 0);
    EXPECT_FALSE(store->ApplyReward("unknown", paid));
    // An unknown id also empties the list, so amounts from an earlier call cannot be taken for a
    // new payment.
    EXPECT_TRUE(paid.empty());
    // Unlike a repeat within the library, an update replaces an existing id: penalty goes from
    // -1000 to 3, and new is added.
    store->UpdateData({{"penalty", {{"COIN_TYPE", 3}}}, {"new", {{"GEM_TYPE", 2}}}});
    EXPECT_EQ(store->GetReward("penalty")->front().Ammount, 3);
    EXPECT_NE(store->GetReward("new"), nullptr);
}

class Settings : public gridtown::testing::WorldFixture {
protected:
    // Subscribes before the first frame, so the preset applied at start is recorded in received
    // too.
    SettingManager* AddManager() {
        auto* m = CreateObject("Settings")->AddComponent<SettingManager>();
        m->OnSettingChangedEvt().Add([this](SettingPreset p) { received.push_back(p); });
        return m;
    }
    std::vector<SettingPreset> received;
};

TEST_F(Settings, FirstRunStoresMediumAndAppliesQualityLevelTwo) {
    auto config = std::make_shared<GameConfig>();
    // Clears the static instance first, so finding config there later proves that the manager put
    // it there.
    GameConfig::SetInstance(nullptr);
    auto* m = AddManager();
    m->gameConfig = config;
    StepFrames(1);
    EXPECT_EQ(
        engine::Prefs::GetString("G_Setting"),
        R"({"RenderResolutionType":1,"TrafficDensityType":1,"DistanceViewType":1,"TextureQualityType":1})");
    // The level is TextureQualityType plus one: 1 gives 2 here.
    EXPECT_EQ(SettingManager::QualityLevel(), 2);
    EXPECT_EQ(received, std::vector<SettingPreset>{SettingPreset::All(1)});
    EXPECT_EQ(GameConfig::Instance(), config.get());
    EXPECT_EQ(SettingManager::Instance(), m);
    // The static pointer would otherwise outlast config, which is released at the end of this
    // test.
    GameConfig::SetInstance(nullptr);
}

TEST_F(Settings, StoredPresetsApplyAndOutOfRangeValuesAreKeptButIgnored) {
    struct Case {
        const char* stored;
        SettingPreset expected;
        int quality;  // the level afterwards; 9 stands for "unchanged"
    };
    // Counts calls to the quality handler. Three of the four cases carry a usable texture value;
    // the one with 7 must not reach the handler.
    int applied = 0;
    SettingManager::SetQualityLevelHandler([&](int) { ++applied; });
    // SettingPreset lists its values in the order render, traffic, distance, texture. In the
    // second case the absent fields become 0 and texture 2 gives level 3; the third then has to
    // leave that 3 in place.
    for (
        const Case& k :
        {Case{
             R"({"RenderResolutionType":0,"TrafficDensityType":0,"DistanceViewType":0,"TextureQualityType":0})",
             SettingPreset::All(0), 1},
         Case{R"({"TextureQualityType":2})", {0, 0, 0, 2}, 3},
         Case{
             R"({"RenderResolutionType":5,"TrafficDensityType":-1,"DistanceViewType":2,"TextureQualityType":7})",
             {5, -1, 2, 7},
             9},
         Case{"garbage", SettingPreset::All(1), 2}}) {
        engine::Prefs::SetString("G_Setting", k.stored);
        const int before = SettingManager::QualityLevel();
        received.clear();
        auto* m = AddManager();
        StepFrames(1);
        EXPECT_EQ(m->CurrentPreset(), k.expected) << k.stored;
        EXPECT_EQ(SettingManager::QualityLevel(), k.quality == 9 ? before : k.quality) << k.stored;
        // Listeners get one call even for a preset with values out of range.
        EXPECT_EQ(received.size(), 1u) << k.stored;
        m->SaveSetting();
        SettingPreset back;
        ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("G_Setting"), back));
        EXPECT_EQ(back, k.expected) << "saved unchanged";
        // Removes this manager at once, before the next case adds its own.
        engine::World::DestroyImmediate(&m->GetGameObject());
    }
    EXPECT_EQ(applied, 3);
    // The handler refers to the local counter, so it must not stay installed once the test is
    // over.
    SettingManager::SetQualityLevelHandler(nullptr);
}

TEST_F(Settings, ApplySettingTellsListenersBeforeItChangesTheCurrentPreset) {
    auto* m = AddManager();
    StepFrames(1);
    SettingPreset seenCurrent;
    // Copies the current preset from inside the callback, the one moment at which the old and new
    // values can be told apart.
    m->OnSettingChangedEvt().Add([&](SettingPreset) { seenCurrent = m->CurrentPreset(); });
    m->ApplySetting({2, 0, 2, 0});
    EXPECT_EQ(seenCurrent, SettingPreset::All(1));
    EXPECT_EQ(m->CurrentPreset(), (SettingPreset{2, 0, 2, 0}));
    // The texture value is 0, so the level is 1, although render and distance are both 2.
    EXPECT_EQ(SettingManager::QualityLevel(), 1);
    m->SetSetting(SettingType::HIGH);
    EXPECT_EQ(m->CurrentPreset(), SettingPreset::All(2));
    // The stored record still holds the 1 written at first run while the current preset holds 2;
    // SaveSetting is what writes it.
    EXPECT_NE(engine::Prefs::GetString("G_Setting").find(R"("RenderResolutionType":1)"), std::string::npos)
        << "applying does not save";
}

}  // namespace
