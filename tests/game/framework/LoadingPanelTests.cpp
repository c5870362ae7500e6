/*
 * Runs the real boot scene and follows its loading panel from opening to closing. The test finds
 * the panel's group, image and text once, then compares them frame by frame with the values the
 * panel reports. It steps through the phases in order: wait for the panel, fade in, fill, fade
 * out, and last the state left behind in the next scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/SceneLoaderUI.h"
#include "tests/support/WorldFixture.h"

namespace {

// The boot scene from content with the UI installed over the null renderer.
class LoadingPanel : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(800, 600);
        engine::InstallRender(World());
        engine::InstallUi(World());
    }
    void TearDown() override {
        // The time scale is static and outlives the fixture; left at 0, it would freeze game time
        // for later tests in the same process.
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
};

TEST_F(LoadingPanel, TheBootPanelShowsTheLoadersValuesAndFadesInRealTime) {
    engine::Time::SetTimeScale(0);  // the panel must not depend on game time
    ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
    // The argument lets the search find an inactive panel, which the last lookup in this test
    // relies on.
    SceneLoaderUI* panel = World().FindObjectOfType<SceneLoaderUI>(true);
    ASSERT_NE(panel, nullptr);
    engine::CanvasGroup* group = panel->canvasGroup.Get();
    engine::Image* fill = panel->LoadingPercent.Get();
    engine::Text* label = panel->LoadingText.Get();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(fill->type, engine::Image::Type::Filled);
    EXPECT_EQ(fill->fillMethod, engine::Image::FillMethod::Horizontal);
    engine::GameObject& panelObject = panel->GetGameObject();

    for (int frame = 0; frame < 300 && !panelObject.ActiveSelf(); ++frame) StepFrames(1);
    ASSERT_TRUE(panelObject.ActiveSelf()) << "the boot opens the panel";
    // The two steps bracket the fade: still partial after 0.2 s, complete after 0.35 s.
    StepSeconds(0.2f);
    EXPECT_GT(group->GetAlpha(), 0);
    EXPECT_LT(group->GetAlpha(), 1);
    EXPECT_EQ(group->GetAlpha(), panel->Alpha());
    StepSeconds(0.15f);
    EXPECT_EQ(group->GetAlpha(), 1);
    EXPECT_TRUE(panel->OnLoading);

    bool sawPartFill = false;
    for (int frame = 0; frame < 600 && !panel->Closing(); ++frame) {
        StepFrames(1);
        EXPECT_EQ(fill->fillAmount, panel->Fill());
        EXPECT_EQ(label->GetText(), panel->Text());
        // The cast cuts off the fraction, so a fill of 0.456 reads "45%".
        EXPECT_EQ(label->GetText(), std::to_string(static_cast<int>(fill->fillAmount * 100)) + "%");
        // A bar that jumps from empty straight to nearly full fails here.
        if (fill->fillAmount > 0 && fill->fillAmount < 0.9f) sawPartFill = true;
    }
    EXPECT_TRUE(sawPartFill);
    ASSERT_TRUE(panel->Closing());
    EXPECT_GE(fill->fillAmount, SceneLoaderUI::CloseAt);

    StepSeconds(0.2f);
    EXPECT_TRUE(panelObject.ActiveSelf());
    EXPECT_GT(group->GetAlpha(), 0);
    EXPECT_LT(group->GetAlpha(), 1);
    StepSeconds(0.15f);
    EXPECT_FALSE(panelObject.ActiveSelf()) << "the panel has closed";
    EXPECT_EQ(group->GetAlpha(), 0);
    EXPECT_EQ(fill->fillAmount, 0);
    EXPECT_EQ(label->GetText(), "0%");

    EXPECT_EQ(World().Scenes().ActiveSceneName(), "City");
    EXPECT_EQ(World().FindObjectOfType<SceneLoaderUI>(true), panel) << "the panel outlives the boot scene";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
