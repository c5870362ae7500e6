/*
 * Checks how the game boots: which scenes the loader picks from the stored tutorial flags, how
 * long it waits for remote values, and how the loading panel fades, fills and closes. The Loader
 * tests use scenes registered in code and assemble services, loader, panel and store by hand, so a
 * test decides when each part appears. The ContentBoot tests load the real boot scene and look at
 * the resulting scenes and stored data. Preferences and the time scale are global state, so the
 * tests that change them between cases reset them.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/SceneLoader.h"
#include "game/framework/SettingManager.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/WorldFixture.h"

namespace {

// Remote values whose fetch ends only when the test says so.
class SlowRemote : public engine::Component, public IRemoteConfig {
public:
    // One operation lives as long as the component, and LoadOnlineValues hands out this same
    // object. Setting isDone on it from a test therefore ends the fetch the loader is waiting for.
    std::shared_ptr<LoadOperation> op = std::make_shared<LoadOperation>();
    float InterstitialAdCappingTime() const override { return 0; }
    float OpenAdsCappingTime() const override { return 0; }
    bool EnableOpenAds() const override { return false; }
    int ShowRateAfterMission() const override { return 0; }
    bool ShowRateEnableForThisCountry() const override { return false; }
    bool ForceOnlineSession() const override { return false; }
    bool ShowRateEnableForCountry(const std::string&) override { return false; }
    bool GetABValueAsBool(const std::string&) override { return false; }
    std::string GetABValueAsString(const std::string&) override { return {}; }
    int GetABValueAsInt(const std::string&) override { return 0; }
    float GetABValueAsFloat(const std::string&) override { return 0; }
    // The getters with a default return it unchanged, so no remote value can affect a test; just
    // the timing of the fetch matters.
    std::string GetString(const std::string&, const std::string& d) override { return d; }
    int GetInt(const std::string&, int d) override { return d; }
    float GetFloat(const std::string&, float d) override { return d; }
    bool GetBool(const std::string&, bool d) override { return d; }
    std::shared_ptr<LoadOperation> LoadOnlineValues() override { return op; }
};

class Loader : public gridtown::testing::WorldFixture {
protected:
    // The base set-up must run first, since the scenes are registered with its world. "Other" is
    // the scene the cases start from, and the loader should never pick it.
    void SetUp() override {
        WorldFixture::SetUp();
        for (const char* name : {"Gameplay", "MainMenu", "Mainmenu_Garage", "Other"})
            World().Scenes().RegisterCodeScene(name, [](engine::Scene& s) { s.CreateObject("Placeholder"); });
    }
    // The services object (with slow remote values when asked) and the loader with its panel.
    SceneLoader* AddLoader(bool slowRemote) {
        // The batch lasts until the function returns, so the panel and scene name are assigned
        // before the loader's Awake.
        engine::CreationBatch batch(World());
        services = CreateObject("Services");
        services->AddComponent<ThirdPartyPlugin>();
        // remote is assigned in this branch alone, so use it only after AddLoader(true).
        if (slowRemote) remote = services->AddComponent<SlowRemote>();
        services->AddComponent<DummyThirdParty>();
        auto* go = CreateObject("SceneLoader");
        auto* loader = go->AddComponent<SceneLoader>();
        auto* panelObject = CreateObject("LoadingPanel");
        panelObject->GetTransform().SetParent(&go->GetTransform());
        // Switched off before the panel component is added, so that the panel starts hidden and a
        // test can see it being opened.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<SceneLoaderUI>();
        loader->sceneLoaderUI = panel;
        loader->gameplayScene = "Gameplay";
        return loader;
    }
    AchievementRewardManager* AddStore() {
        auto* store = CreateObject("Store")->AddComponent<AchievementRewardManager>();
        // This must equal the key under which the tests write the tutorial flags, or the store
        // would not find them.
        store->bridgeKey = "TUTORIAL";
        return store;
    }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> out;
        for (auto* s : World().Scenes().LoadedScenes()) out.push_back(s->Name());
        return out;
    }
    // Plain pointers to objects the world owns. They end with those objects, and tests that loop
    // over cases get new ones from the next AddLoader call.
    SlowRemote* remote = nullptr;
    SceneLoaderUI* panel = nullptr;
    engine::GameObject* services = nullptr;
};

// The main menu pair is chosen in a single combination: gameplay tutorial finished, main menu
// tutorial not. With both finished, with gameplay unfinished, or with nothing stored, the choice
// is the gameplay scene.
TEST_F(Loader, TheTutorialFlagsChooseTheScenes) {
    struct Case {
        const char* stored;  // "" for a first start
        std::vector<std::string> scenes;
    };
    for (const Case& k :
         {Case{"", {"Gameplay"}},
          Case{R"({"FinishMainMenuTutorial":false,"FinishGameplayTutorial":true,"FinishMissions":[]})",
               {"MainMenu", "Mainmenu_Garage"}},
          Case{R"({"FinishMainMenuTutorial":true,"FinishGameplayTutorial":true,"FinishMissions":[]})",
               {"Gameplay"}},
          Case{R"({"FinishMainMenuTutorial":true,"FinishGameplayTutorial":false,"FinishMissions":[]})",
               {"Gameplay"}}}) {
        SCOPED_TRACE(k.stored);
        // Clears whatever the previous case stored, so a first start really finds no tutorial key.
        engine::Prefs::DeleteAll();
        // The first case writes nothing at all, which is different from writing an empty record.
        if (*k.stored) engine::Prefs::SetString("TUTORIAL", k.stored);
        // Gives each case the same starting point. If the loader added its scenes to this one,
        // "Other" would still show up in SceneNames below.
        World().Scenes().LoadScene("Other");
        auto* loader = AddLoader(false);
        AddStore();
        StepSeconds(1.5f);
        EXPECT_EQ(loader->BootChoice(), k.scenes);
        EXPECT_EQ(SceneNames(), k.scenes) << "the first scene replaces the boot scene";
        // The loader outlives the scene change, as it is still used after it, so it has to be
        // removed by hand. Otherwise the next case would run with two loaders. The panel is its
        // child and goes with it.
        engine::World::DestroyImmediate(&loader->GetGameObject());
        engine::World::DestroyImmediate(services);
    }
}

// In the first case the fetch never ends within the test, so the choice comes at the three-second
// limit. In the second the fetch ends at 1 s and the choice follows at once. In the third the
// store appears at 4 s, when the limit has already passed, so the choice comes within 0.1 s. A
// limit counted from the store's arrival would give about 7 s.
TEST_F(Loader, TheRemoteValuesGetAtMostThreeSecondsFromTheLoadersStart) {
    struct Case {
        float storeAt;  // seconds after the start at which the store appears
        float fetchDoneAt;
        float earliest, latest;  // when the choice may be made
    };
    for (const Case& k : {Case{0, 100, 2.95f, 3.15f}, Case{0, 1, 0.95f, 1.15f}, Case{4, 100, 4.0f, 4.1f}}) {
        SCOPED_TRACE(k.storeAt);
        engine::Prefs::DeleteAll();
        World().Scenes().LoadScene("Other");
        auto* loader = AddLoader(true);
        // Lets the loader start before the clock is read. Its own wait may thus begin slightly
        // before start, which is why the lower bounds are 2.95 and 0.95 and not 3 and 1.
        StepFrames(1);
        const double start = engine::Time::RealtimeSinceStartup();
        bool storeAdded = false;
        double choseAt = -1;
        // The six-second cap keeps a loader that never chooses from hanging the test. choseAt then
        // stays -1 and fails the lower bound.
        while (choseAt < 0 && engine::Time::RealtimeSinceStartup() - start < 6) {
            const double t = engine::Time::RealtimeSinceStartup() - start;
            if (!storeAdded && t >= k.storeAt) {
                AddStore();
                storeAdded = true;
            }
            if (t >= k.fetchDoneAt) remote->op->isDone = true;
            StepFrames(1);
            // The time is read again after the step, so choseAt includes the frame in which the
            // choice was made.
            if (!loader->BootChoice().empty()) choseAt = engine::Time::RealtimeSinceStartup() - start;
        }
        EXPECT_GE(choseAt, k.earliest);
        EXPECT_LE(choseAt, k.latest);
        StepFrames(5);  // let the chosen load finish before the next case
        engine::World::DestroyImmediate(&loader->GetGameObject());
        engine::World::DestroyImmediate(services);
    }
}

// The two scenes share the first 0.9 of the bar, 0.9 / 2 = 0.45 each. The target stays at or below
// 0.45 during the first load, lies between 0.45 and 0.9 during the second, and becomes 1 once both
// are loaded.
TEST_F(Loader, ProgressTargetsPerSceneAndThePanelClosesAtTheTop) {
    // No store is added, so the loader makes no boot choice and the load requested below is the
    // only one.
    auto* loader = AddLoader(false);
    StepFrames(1);
    engine::Time::SetTimeScale(0);  // the panel runs in real time
    loader->LoadMulipleScene({"MainMenu", "Mainmenu_Garage"});
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    float lastTarget = 0, lastFill = 0;
    bool sawSecond = false, closed = false;
    float fillWhenClosing = -1;
    // The frame limit ends the loop if the panel never closes, and the assertion on closed then
    // reports it.
    for (int frame = 0; frame < 200 && !closed; ++frame) {
        StepFrames(1);
        const bool secondLoaded = World().Scenes().GetSceneByName("Mainmenu_Garage") != nullptr;
        const bool firstLoaded = World().Scenes().GetSceneByName("MainMenu") != nullptr;
        if (!firstLoaded)
            EXPECT_LE(panel->MaxPercent, 0.45f);
        else if (!secondLoaded && panel->MaxPercent > 0) {
            EXPECT_GE(panel->MaxPercent, 0.45f);
            EXPECT_LE(panel->MaxPercent, 0.9f);
            sawSecond = true;
        }
        // Checked just while the panel loads or closes, because closing resets target and fill to
        // 0, which would look like a step backwards.
        if (panel->OnLoading || panel->Closing()) {
            EXPECT_GE(panel->MaxPercent, lastTarget);
            // At a rate of 1 per second, 0.02 is the share of a frame lasting 1/50 s. The small
            // extra term absorbs float rounding.
            EXPECT_LE(panel->Fill() - lastFill, 0.02f + 1e-5f) << "the fill moves at most 1 per second";
        }
        if (secondLoaded && panel->OnLoading && !panel->Closing()) EXPECT_EQ(panel->MaxPercent, 1.0f);
        // Keeps the fill from the first frame seen closing; -1 means not seen yet. closed also
        // depends on it, so an inactive panel counts only after closing has begun.
        if (panel->Closing() && fillWhenClosing < 0) fillWhenClosing = panel->Fill();
        lastTarget = panel->MaxPercent;
        lastFill = panel->Fill();
        closed = fillWhenClosing >= 0 && !panel->GetGameObject().ActiveSelf();
    }
    EXPECT_TRUE(sawSecond);
    ASSERT_TRUE(closed);
    EXPECT_GE(fillWhenClosing, 0.99f);
    // Closing starts just short of a full bar, from 0.99 on, and doesn't wait for exactly 1.
    EXPECT_LT(fillWhenClosing, 1.0f);
    EXPECT_FALSE(panel->OnLoading);
    EXPECT_EQ(panel->Fill(), 0);
    EXPECT_EQ(panel->Text(), "0%");
    EXPECT_EQ(panel->MaxPercent, 0);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"MainMenu", "Mainmenu_Garage"}));
    // The time scale is global, so the normal value is put back for later tests.
    engine::Time::SetTimeScale(1);
}

// The fade is still running after 0.2 s and done after 0.35 s, and OnLoading turns true only when
// it is done.
TEST_F(Loader, ThePanelFadesInRealTimeAndItsTextFollowsTheFill) {
    AddLoader(false);
    StepFrames(1);
    panel->ActiveLoading();
    StepSeconds(0.2f);
    EXPECT_FALSE(panel->OnLoading);
    EXPECT_GT(panel->Alpha(), 0);
    EXPECT_LT(panel->Alpha(), 1);
    StepSeconds(0.15f);
    EXPECT_TRUE(panel->OnLoading);
    EXPECT_EQ(panel->Alpha(), 1);
    panel->UpdatePercent(0.5f);
    StepSeconds(0.25f);
    // The cast cuts off the fraction, so a fill of 0.249 reads "24%".
    EXPECT_EQ(panel->Text(), std::to_string(static_cast<int>(panel->Fill() * 100)) + "%");
    EXPECT_GT(panel->Fill(), 0.2f);
    StepSeconds(0.5f);
    // Of the 0.75 s since the target was set, 0.5 s are enough at 1 per second. The fill then
    // rests exactly on the target, and the panel stays open because the target isn't the top.
    EXPECT_EQ(panel->Fill(), 0.5f);
    EXPECT_EQ(panel->Text(), "50%");
    EXPECT_FALSE(panel->Closing());
}

// The real boot scene from content: services, profile, settings, tutorial store and loader.
class ContentBoot : public gridtown::testing::WorldFixture {};

TEST_F(ContentBoot, AFirstStartBootsThroughThePanelIntoTheGameplayScene) {
    ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
    StepSeconds(3);
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "City");
    ASSERT_NE(ProgressManager::Instance(), nullptr);
    ASSERT_NE(SettingManager::Instance(), nullptr);
    ASSERT_NE(AchievementRewardManager::Instance(), nullptr);
    EXPECT_NE(ThirdPartyPlugin::Ads(), nullptr);
    // Parsing the stored text, not the manager's fields, proves that the first run was also saved.
    PlayerProfile p;
    ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("PLAYER_DATA"), p));
    // The defaults, then the start weapon the first run gives the player.
    EXPECT_EQ(p.inventories, (std::vector<std::string>{"HAIR_SHORT", "SHIRT_BASIC", "PANT_BASIC",
                                                       "SHOES_BASIC", "CAR_COMPACT", "ASSAULT_RIFLE"}));
    ASSERT_EQ(p.carCustomizes.size(), 1u);
    EXPECT_EQ(p.carCustomizes[0].CurrentParts,
              (std::vector<VehiclePart>{{"Paint", "PAINT_RED"}, {"Wheel", "WHEEL_STOCK"}, {"DecalColor", ""}}));
    EXPECT_EQ(p.hairCustomize.idColorHair, "HAIR_BLACK");
    EXPECT_TRUE(engine::Prefs::HasKey("G_Setting"));
    EXPECT_TRUE(engine::Prefs::HasKey("MissionTutorialProgress"));
    // The search skips inactive objects, so a panel that is merely switched off counts as closed.
    EXPECT_FALSE(World().FindObjectOfType<SceneLoaderUI>()) << "the panel has closed";
    // front() is safe on an empty list here, since the message is evaluated only when the
    // expectation fails.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ContentBoot, AFinishedGameplayTutorialBootsIntoTheMainMenuAndItsGarage) {
    // The flags must be stored before the boot scene loads. The content's store uses this key, not
    // the "TUTORIAL" of the hand-built one.
    engine::Prefs::SetString(
        "MissionTutorialProgress",
        R"({"FinishMainMenuTutorial":false,"FinishGameplayTutorial":true,"FinishMissions":[]})");
    ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
    StepSeconds(3);
    std::vector<std::string> names;
    for (auto* s : World().Scenes().LoadedScenes()) names.push_back(s->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"MainMenu", "Mainmenu_Garage"}));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
