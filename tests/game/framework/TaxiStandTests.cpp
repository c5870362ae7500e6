/*
 * Plays a fast-travel list through from end to end: a stand opens it, a button picks a point, and
 * about a second later the local player is moved there. SetUp wires the manager, list, button
 * builder and stand by hand, then steps one frame so that they start. The tests then act through
 * OnInteract, a button's onClick or OnFastTravel.Raise, and read the panel's active flag and the
 * player's position. Time runs in two units here: seconds for building buttons and travelling,
 * frames for the stand's cooldown.
 */
#include "FrameworkTestUtil.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/travel/BtnController.h"
#include "game/framework/travel/PoolingBtnController.h"
#include "game/framework/travel/TaxiModuleManager.h"
#include "game/framework/travel/TaxiStandController.h"
#include "game/framework/travel/TaxiUIController.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;

// Four points, a stand, the destination list with its close button and button template, and a
// local player standing on a roof.
class TaxiStands : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = MakeCharacter(World(), "Player");
        player->GetTransform().SetPosition({0, 12, 0});
        registry->SetLocalCharacter(player);

        manager = CreateObject("Taxi")->AddComponent<TaxiModuleManager>();
        for (int i = 0; i < 4; ++i) {
            // Puts the points at (10, 0, 0), (20, 0, -5), (30, 0, -10) and (40, 0, -15), so the
            // player's position tells which one was used.
            engine::Transform* p = CreateChildAt(nullptr, {10.0f * (i + 1), 0, -5.0f * i}, "Point" + std::to_string(i));
            manager->listLocationOnMap.emplace_back(p->GetGameObject().AddComponent<TaxiPointController>());
        }

        GameObject* hud = CreateObject("TaxiList");
        list = hud->AddComponent<TaxiUIController>();
        panel = CreateObject("Panel");
        list->UI = panel;
        list->closeBtn = CreateObject("Close")->AddComponent<engine::Button>();
        // The builder sits on the list's own object, which stays active.
        builder = hud->AddComponent<PoolingBtnController>();
        builder->parentTrans = engine::Ref<engine::Transform>(&panel->GetTransform());
        GameObject* tmpl = CreateObject("ButtonTemplate");
        auto* btn = tmpl->AddComponent<BtnController>();
        btn->locationUIPools = tmpl->AddComponent<engine::Button>();
        btn->name = tmpl->AddComponent<engine::Text>();
        // The template is switched off, yet the buttons made from it must come out active, as the
        // first test checks.
        tmpl->SetActive(false);
        builder->locationUIPools = btn;

        stand = CreateObject("Stand")->AddComponent<TaxiStandController>();
        stand->_taxiUIController = list;
        stand->timeInteracting = 5;
        StepFrames(1);
    }
    // The pool is empty until about a second after start and the index is not checked here, so a
    // test must step past that second before it clicks.
    void Click(size_t button) { builder->listPoolAvaliable[button]->GetBtn()->onClick.Invoke(); }
    glm::vec3 At() const { return player->GetTransform().GetPosition(); }

    EntityManager* registry = nullptr;
    Character* player = nullptr;
    TaxiModuleManager* manager = nullptr;
    TaxiUIController* list = nullptr;
    GameObject* panel = nullptr;
    PoolingBtnController* builder = nullptr;
    TaxiStandController* stand = nullptr;
};

TEST_F(TaxiStands, ButtonsForEveryPointExistASecondAfterStartWithTheListHidden) {
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden at start";
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(manager->listLocationOnMap[i]->PointId(), int(i));
    EXPECT_TRUE(builder->listPoolAvaliable.empty());
    StepSeconds(1.05f);
    ASSERT_EQ(builder->listPoolAvaliable.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        BtnController* b = builder->listPoolAvaliable[i].Get();
        EXPECT_EQ(b->name->GetText(), std::to_string(i));
        EXPECT_EQ(b->GetTransform().GetParent(), &panel->GetTransform());
        EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    }
}

TEST_F(TaxiStands, TwoClicksWithinASecondTravelOnceToTheFirstKeepingTheHeight) {
    StepSeconds(1.05f);
    stand->OnInteract(nullptr);
    ASSERT_TRUE(panel->ActiveSelf());
    Click(2);
    StepSeconds(0.5f);
    // Comes while the first trip is still waiting. If it were accepted, the player would end at
    // point 3, (40, 12, -15).
    Click(3);
    EXPECT_EQ(At(), glm::vec3(0, 12, 0)) << "nothing moves before the second is up";
    StepSeconds(0.55f);
    EXPECT_EQ(At(), glm::vec3(30, 12, -10)) << "point 2 under the player's own height";
    // This reaches 2.55 s after the first click, well past the 1.5 s at which a trip begun by the
    // second click would be due.
    StepSeconds(1.5f);
    EXPECT_EQ(At(), glm::vec3(30, 12, -10)) << "the second click was ignored";
    EXPECT_TRUE(panel->ActiveSelf()) << "travel leaves the list open";
}

TEST_F(TaxiStands, TravelMovesOnlyTheLocalPlayerOnFootToAKnownPoint) {
    // The points took ids 0 to 3 from their places in the list, so 7 matches none of them.
    manager->OnFastTravel.Raise(7);
    EXPECT_EQ(At(), glm::vec3(0, 12, 0)) << "an unknown point moves nobody";

    player->SetControlComponent(Character::ControlFlag(0));  // seated
    manager->OnFastTravel.Raise(1);
    EXPECT_EQ(At(), glm::vec3(0, 12, 0)) << "not out of a vehicle";
    player->SetControlComponent(Character::kOnFoot);

    // The player is replaced at each respawn: travel follows the registry.
    Character* next = MakeCharacter(World(), "Respawned");
    registry->SetLocalCharacter(next);
    manager->OnFastTravel.Raise(1);
    EXPECT_EQ(next->GetTransform().GetPosition(), glm::vec3(20, 0, -5));
    EXPECT_EQ(At(), glm::vec3(0, 12, 0));

    registry->SetLocalCharacter(nullptr);
    // There is no expectation after this call: the test passes if raising the event without a
    // local character does not crash.
    manager->OnFastTravel.Raise(0);  // nobody to move: nothing happens
}

TEST_F(TaxiStands, TheStandAndCloseButtonToggleTheListAndTheStandCoolsDownInFrames) {
    stand->OnInteract(nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    stand->OnInteract(nullptr);
    EXPECT_TRUE(panel->ActiveSelf()) << "cooling down: ignored";
    // The cooldown was set by the first use and is not renewed by the refused one, so these four
    // frames leave one of timeInteracting's five.
    StepFrames(4);
    stand->OnInteract(nullptr);
    EXPECT_TRUE(panel->ActiveSelf()) << "one frame of the five still left";
    StepFrames(1);
    stand->OnInteract(nullptr);
    EXPECT_FALSE(panel->ActiveSelf()) << "five frames later it toggles again";
    list->closeBtn->onClick.Invoke();
    EXPECT_TRUE(panel->ActiveSelf()) << "the close button toggles too";
    // No frame passes between the two presses and both take effect, so the close button does not
    // share the stand's cooldown.
    list->closeBtn->onClick.Invoke();
    EXPECT_FALSE(panel->ActiveSelf());

    // Empties the log so that the single expected error can come from TransferID alone.
    ClearLog();
    EXPECT_FALSE(stand->TransferID(player));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("cannot be transferred"), std::string::npos);
}

}  // namespace
