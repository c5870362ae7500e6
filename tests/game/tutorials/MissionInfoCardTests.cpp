/*
 * Sends one notice card through the showMissionInfo hook and checks that the info box on the HUD
 * follows. The box is built from an image and two texts, and its first frame hides it. The hook is
 * then called with true and with false, and the test reads visibility and text back from the
 * parts. It does not set the hook itself but relies on the link that the game library installs at
 * load.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/ui/MissionInfoController.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

class MissionInfoCard : public WorldFixture {};

// The notice cards reach the HUD's info box: hidden at start, shown with the card's title and
// text, hidden again.
TEST_F(MissionInfoCard, NoticeCardsFillShowAndHideTheInfoBox) {
    engine::GameObject* box = CreateObject("Info");
    auto* info = box->AddComponent<MissionInfoController>();
    auto part = [&](const char* name) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetParent(&box->GetTransform());
        return go;
    };
    // The parts are assigned before the first frame, because the box hides them when it starts.
    info->m_Image = part("Back")->AddComponent<engine::Image>();
    info->m_Title = part("Title")->AddComponent<engine::Text>();
    info->m_Description = part("Text")->AddComponent<engine::Text>();
    StepFrames(1);
    EXPECT_FALSE(info->IsShown());
    EXPECT_FALSE(info->m_Image->GetGameObject().ActiveSelf());
    // An assertion, since calling an empty std::function would throw.
    ASSERT_TRUE(TutorialHooks::showMissionInfo);
    TutorialHooks::showMissionInfo(true, "Find the car", "It is parked by the bank.");
    EXPECT_TRUE(info->IsShown());
    EXPECT_TRUE(info->m_Image->GetGameObject().ActiveSelf());
    EXPECT_TRUE(info->m_Description->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->m_Title->GetText(), "Find the car");
    EXPECT_EQ(info->m_Description->GetText(), "It is parked by the bank.");
    TutorialHooks::showMissionInfo(false, "", "");
    EXPECT_FALSE(info->IsShown());
    EXPECT_FALSE(info->m_Description->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace gridtown::testing
