/*
 * Presses the settings screen's own buttons and checks three things after them: the option index
 * each row shows, the preset the manager holds and the JSON left in preferences. A second group
 * writes malformed table files to a scratch folder and checks that loading names the broken path
 * and that the screen builds no rows from them. The screen tests share a fixture that stores a
 * preset, starts the manager and then reads the screen from the HUD. Rows exist as data after
 * set-up, but a test has to call Open() before using their buttons or texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/SettingManager.h"
#include "game/render_tools/RenderSetting.h"
#include "game/ui/TableSettingContext.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::EventTape;

// The HUD's settings screen over a settings manager holding `stored` (medium when empty).
class SettingsScreen : public HudWorld {
protected:
    SettingManager* manager = nullptr;
    TableSettingContext* screen = nullptr;
    TableSetting* table = nullptr;
    std::string stored;

    // The preference is written before the manager is added, so the value is already there
    // whenever the manager reads it while starting. The single frame lets the new component start.
    // With `stored` empty nothing is written, and the tests then see index 1 in every row.
    void BeforeHud() override {
        if (!stored.empty()) engine::Prefs::SetString("G_Setting", stored);
        manager = CreateObject("Settings")->AddComponent<SettingManager>();
        StepFrames(1);
    }
    void SetUp() override {
        HudWorld::SetUp();
        screen = hud->settingContext.Get();
        ASSERT_NE(screen, nullptr);
        table = screen->tableSetting.Get();
        ASSERT_NE(table, nullptr);
        // Row 0 is the preset row and rows 1 to 4 are the settings. Shown() relies on this count,
        // so a changed table must fail here before a row is indexed.
        ASSERT_EQ(table->ListSettingComponentDatas.size(), 5u) << "preset row and four setting rows";
    }
    SettingComponent& Row(size_t i) { return *table->Row(i); }
    // Reads the selected indexes, preset first, so one comparison covers both the preset row and
    // the settings under it.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (size_t i = 0; i < 5; ++i) out.push_back(Row(i).CountSelect);
        return out;
    }
    void Open() {
        screen->OpenSetting();
        StepFrames(1);  // rows and buttons start
    }
    static bool Visible(const ButtonUI& b) { return b.transformButton->GetGameObject().ActiveSelf(); }
};

TEST_F(SettingsScreen, PresetRowFollowsTheRowsAndChoosingAPresetSetsThemAll) {
    Open();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 1, 1, 1})) << "the stored medium shows as medium";
    EXPECT_EQ(Row(0).textSelect->GetText(), "Medium");
    EXPECT_EQ(Row(0).title->GetText(), "Graphics");
    EXPECT_EQ(Row(3).title->GetText(), "View distance");

    // Row 3 goes from 1 to 2, so the settings read 1, 1, 2, 1 and equal no preset. The preset row
    // falls back to index 0, yet the other settings keep their values: the fallback is display
    // only.
    Row(3).BtnNext.button->Press();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 1, 2, 1})) << "no preset matches: the first entry";
    Row(3).BtnPrevious.button->Press();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 1, 1, 1})) << "back on medium";

    Row(0).BtnNext.button->Press();
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2, 2, 2, 2})) << "high sets every row";
    EXPECT_EQ(screen->datacloud, (std::vector<int>{2, 2, 2, 2, 2}));
    // Two presses walk the preset from 2 through 1 to 0. Arriving at index 0 by the arrow does
    // write 0 into the four settings, unlike the fallback above, which shows the same index
    // without applying it.
    Row(0).BtnPrevious.button->Press();
    Row(0).BtnPrevious.button->Press();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0, 0, 0})) << "the first entry applies option 0";
}

TEST_F(SettingsScreen, ArrowsClampAndHideAtTheEnds) {
    Open();
    SettingComponent& row = Row(1);
    row.BtnNext.button->Press();
    EXPECT_EQ(row.CountSelect, 2);
    EXPECT_FALSE(Visible(row.BtnNext)) << "last value";
    EXPECT_TRUE(Visible(row.BtnPrevious));
    // Writing the field directly goes around SetSelect, so the display step has to bring 7 back to
    // 2, the last index of three values.
    row.CountSelect = 7;
    row.ShowUI();
    EXPECT_EQ(row.CountSelect, 2) << "clamped on display";
    // SetSelect clamps -3 to 0 and also refreshes the arrows and the text, as no ShowUI call
    // follows.
    row.SetSelect(-3);
    EXPECT_EQ(row.CountSelect, 0);
    EXPECT_FALSE(Visible(row.BtnPrevious));
    EXPECT_TRUE(Visible(row.BtnNext));
    EXPECT_EQ(row.textSelect->GetText(), "Low");

    // The row still stands on index 0, which is now both the first and the last element, so the
    // rule for each end hides its arrow.
    row.data.elements = {"Only"};
    row.ShowUI();
    EXPECT_FALSE(Visible(row.BtnPrevious));
    EXPECT_FALSE(Visible(row.BtnNext)) << "one element hides both arrows";
}

TEST_F(SettingsScreen, ExitDiscardsAndSaveAppliesStoresAndFollowsTheResolution) {
    // Both events go onto one tape because the test needs their order relative to each other, not
    // just their counts.
    EventTape tape;
    tape.Watch(screen->OnSettingOpenEvt, [](bool open) { return open ? "open" : "closed"; });
    tape.Watch(RenderSetting::OnRenderResolutionChanged, [](int type) { return "resolution " + std::to_string(type); });
    Open();
    EXPECT_FALSE(hud->PlayerHUDCanvas->ActiveSelf()) << "the HUD hides under the screen";
    // High is chosen but left unsaved, so the exit has a pending change to throw away.
    Row(0).BtnNext.button->Press();
    table->BtnExit.button->Press();
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(hud->PlayerHUDCanvas->ActiveSelf());
    EXPECT_EQ(manager->CurrentPreset(), SettingPreset::All(1)) << "exit applies nothing";
    Open();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 1, 1, 1})) << "the next opening shows the stored values";

    Row(0).BtnNext.button->Press();
    table->BtnSave.button->Press();
    // The first closing has no resolution entry before it, which shows that exit applied nothing.
    // On save the resolution is announced before the screen reports itself closed.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"open", "closed", "open", "resolution 2", "closed"}));
    EXPECT_EQ(manager->CurrentPreset(), SettingPreset::All(2));
    // Parsing the stored string back checks what a later start would read, which the manager's
    // value in memory alone can't prove.
    SettingPreset back;
    ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("G_Setting"), back));
    EXPECT_EQ(back, SettingPreset::All(2));
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(hud->PlayerHUDCanvas->ActiveSelf());
}

// GoogleTest constructs the fixture before it calls SetUp, so a value given to `stored` in the
// constructor is ready in time for BeforeHud.
class StoredLowSettings : public SettingsScreen {
protected:
    StoredLowSettings() {
        stored = R"({"RenderResolutionType":0,"TrafficDensityType":2,"DistanceViewType":0,"TextureQualityType":0})";
    }
};

TEST_F(StoredLowSettings, AMixedStoredPresetShowsItsValuesUnderTheFirstEntry) {
    Open();
    // The JSON fields 0, 2, 0, 0 appear in rows 1 to 4 in that order. The mix matches no preset,
    // so row 0 shows index 0 while row 2 keeps its 2.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 2, 0, 0}));
    Row(2).BtnPrevious.button->Press();
    Row(2).BtnPrevious.button->Press();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0, 0, 0})) << "lands on low by its values";
}

// ---- bad table data ---------------------------------------------------------------------------

struct BadTable {
    // Used both in the scratch folder's name and as the GoogleTest case name, so it must be unique
    // and made of letters and digits.
    const char* name;
    std::string json;
    // The JSON path expected straight after the file name in the problem text. Its closing colon
    // keeps a longer path from matching.
    const char* where;
};

// The preset has two elements, Low and High, so a valid `options` argument needs two entries. Both
// arguments are pasted in as raw JSON, which lets a case pass any shape.
std::string Table(const std::string& options, const std::string& rows) {
    return R"({"type":"WrapperSettingUI","fields":{"settingComponentWrapperPreset":{"Title":"P","Elements":["Low","High"],"Options":)" +
           options + R"(},"settingComponents":)" + rows + "}}";
}
// These are the well-formed pieces. Each case replaces one of them, so the reported problem can be
// traced to that piece. kRow must stay above kRows, as constants within a source file are
// initialised in the order they are written.
const std::string kRow = R"({"Title":"R","Elements":["Low","High"]})";
const std::string kRows = "[" + kRow + "," + kRow + "," + kRow + "," + kRow + "]";
const std::string kOptions = R"([{"IndexSetting":[0,0,0,0,0]},{"IndexSetting":[1,1,1,1,1]}])";

// Loads each case from a scratch content folder.
class SettingsTableData : public gridtown::testing::WorldFixture, public ::testing::WithParamInterface<BadTable> {
protected:
    std::filesystem::path dir;
    // The content root is moved away before the folder is deleted, so the shared database is not
    // left pointing at a removed directory.
    void TearDown() override {
        engine::ContentDatabase::Get().SetRoot("");
        std::filesystem::remove_all(dir);
        WorldFixture::TearDown();
    }
};

TEST_P(SettingsTableData, ABrokenShapeIsRefusedWithFileAndPathAndTheScreenDoesNothing) {
    const BadTable& bad = GetParam();
    dir = std::filesystem::temp_directory_path() / ("gt-settings-" + std::string(bad.name));
    std::filesystem::create_directories(dir / "data");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the load below reads it.
    std::ofstream(dir / "data/BadSettings.json") << bad.json;
    engine::ContentDatabase::Get().SetRoot(dir.string());
    gridtown::testing::LogCapture log;
    auto data = engine::ContentDatabase::Get().LoadAsset<WrapperSettingUI>("data/BadSettings.json");
    // A malformed table still yields an object. The refusal is carried by IsValid() and Problem(),
    // so callers can't rely on a null check.
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsValid());
    EXPECT_NE(data->Problem().find(std::string("data/BadSettings.json: ") + bad.where), std::string::npos)
        << data->Problem();

    engine::GameObject* go = CreateObject("Screen");
    TableSettingContext* context = nullptr;
    {
        // The inner scope ends the batch after the data and the table have been assigned, and
        // before Initialize() needs them.
        engine::CreationBatch batch(World());
        context = go->AddComponent<TableSettingContext>();
        context->wrapperSetting = data;
        context->tableSetting = go->AddComponent<TableSetting>();
    }
    context->Initialize();
    context->OpenSetting();
    EXPECT_TRUE(context->tableSetting->ListSettingComponentDatas.empty());
    EXPECT_TRUE(log.Contains("the settings screen does nothing"));
}

// Indexes in the expected paths count from zero: the short second option is reported as
// Options[1], and the empty third row as settingComponents[2].
INSTANTIATE_TEST_SUITE_P(
    Shapes, SettingsTableData,
    ::testing::Values(
        BadTable{"ThreeRows", Table(kOptions, "[" + kRow + "," + kRow + "," + kRow + "]"), "fields.settingComponents:"},
        BadTable{"OneOptionForTwoPresets", Table(R"([{"IndexSetting":[0,0,0,0,0]}])", kRows),
                 "fields.settingComponentWrapperPreset.Options:"},
        BadTable{"FourEntryOption", Table(R"([{"IndexSetting":[0,0,0,0,0]},{"IndexSetting":[1,1,1,1]}])", kRows),
                 "fields.settingComponentWrapperPreset.Options[1].IndexSetting:"},
        BadTable{"EmptyRow", Table(kOptions, "[" + kRow + "," + kRow + R"(,{"Title":"E","Elements":[]},)" + kRow + "]"),
                 "fields.settingComponents[2].Elements:"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
