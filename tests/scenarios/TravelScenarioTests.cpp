/*
 * Runs a booted city world frame by frame and checks how a player travels: through a door into a
 * separately loaded room and back, by taxi, and by a fast-travel popup. Input goes in through the
 * touch controls or a button's onClick, and results come back as a Tape sampled from the frame
 * trace after each step, so a check sees the state as it was in that frame. The stages of the long
 * scenario share one world and run in order, each starting where the previous one left the player.
 * A second fixture boots a new profile and checks that the doors stay locked.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportInteractive.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/travel/FastTravelEvent.h"
#include "game/framework/travel/PoolingBtnController.h"
#include "game/framework/travel/PopupEventManager.h"
#include "game/framework/travel/TaxiModuleManager.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// One frame of the tape: the player, the HUD and travel's own trace members.
struct Tape {
    glm::vec3 position{0};
    std::string weapon;
    std::vector<std::string> scenes;
    bool hudShown = false;
    float fadeAlpha = 0;
    float timeScale = 1;
    int interact = 0;
    bool building = false;
    int clearFlags = 0;
    std::vector<std::string> interiors;
    bool taxiList = false;
    bool offer = false;
};

// A null or non-array value gives an empty list, so a missing trace member reads the same as an
// empty one.
std::vector<std::string> Strings(const engine::Value* v) {
    std::vector<std::string> out;
    if (v && v->IsArray())
        for (size_t i = 0; i < v->Size(); ++i) out.push_back(v->At(i).AsString());
    return out;
}

// From the boot scene into the city with the gameplay tutorial finished, as a stored record
// from an earlier run says: through the hideout door and back, across town by taxi, and away on
// the fast-travel offer.
class TravelScenario : public gridtown::testing::BootToCity {
protected:
    // The record has to be seeded before Boot(), so that the boot already finds the tutorial
    // finished; on an unfinished profile the doors stay locked and the first walk would lead
    // nowhere.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    // Advances exactly one frame, then samples, so the Tape shows the result of any input set just
    // before the call. Members that are tested before use keep their Tape defaults when absent;
    // the HUD's "shown", "fadeAlpha" and "timeScale" and travel's "clearFlags" are read directly
    // and must exist whenever their parent object does.
    Tape Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Tape t;
        t.position = gridtown::testing::TraceFrame::Read(World()).position;
        if (const engine::Value* w = v.Find("weapon"); w && w->IsString()) t.weapon = w->AsString();
        t.scenes = Strings(v.Find("scenes"));
        if (const engine::Value* h = v.Find("hud"); h && h->IsObject()) {
            t.hudShown = h->Find("shown")->AsBool();
            t.fadeAlpha = float(h->Find("fadeAlpha")->AsDouble());
            t.timeScale = float(h->Find("timeScale")->AsDouble());
            if (const engine::Value* i = h->Find("interact"); i && i->IsNumber()) t.interact = int(i->AsDouble());
        }
        const engine::Value* tr = v.Find("travel");
        EXPECT_TRUE(tr && tr->IsObject());
        if (tr && tr->IsObject()) {
            if (const engine::Value* b = tr->Find("building"); b && b->IsBool()) t.building = b->AsBool();
            t.clearFlags = int(tr->Find("clearFlags")->AsDouble());
            t.interiors = Strings(tr->Find("interiors"));
            if (const engine::Value* b = tr->Find("taxiList"); b && b->IsBool()) t.taxiList = b->AsBool();
            if (const engine::Value* b = tr->Find("offer"); b && b->IsBool()) t.offer = b->AsBool();
        }
        return t;
    }
    // ASSERT_NE needs a void function and leaves only this helper, not the test that called it.
    // The half second lets the character settle from the small height the callers add.
    void PlaceAt(const glm::vec3& at) {
        ASSERT_NE(Local()->MoveController(), nullptr);
        Local()->MoveController()->SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        StepSeconds(0.5f);
    }
    // North until z, then a little settling.
    Tape WalkNorthTo(float z) {
        // This first step only reads the starting position, before the axis is pushed. The walk
        // gives up after 400 frames, so a blocked player fails the check below instead of looping
        // forever.
        Tape t = Step();
        TouchControls::SetAxis("Vertical", 1);
        for (int f = 0; f < 400 && t.position.z < z; ++f) t = Step();
        TouchControls::SetAxis("Vertical", 0);
        for (int f = 0; f < 10; ++f) t = Step();
        EXPECT_GE(t.position.z, z - 0.3f) << "stuck at " << t.position.z;
        return t;
    }
    // Interact, then the door's whole sequence until the HUD part is back.
    std::vector<Tape> UseDoor() {
        TouchControls::PressKey("Interact");
        std::vector<Tape> tape{Step()};
        TouchControls::ReleaseKey("Interact");
        // The first frames can still show the HUD before the door sequence hides it, so a shown
        // HUD counts as the end only once more than three frames are on tape. The 240-frame limit
        // ends the wait if it does not come back.
        for (int f = 0; f < 240 && !(tape.back().hudShown && tape.size() > 3); ++f) tape.push_back(Step());
        for (int f = 0; f < 70; ++f) tape.push_back(Step());  // the fade back ends
        return tape;
    }
    // Returns null when the id is unknown. The function returns a value, so it can only EXPECT;
    // callers assert the pointer before using it.
    std::shared_ptr<TeleportData> Entry(const std::string& id) {
        std::shared_ptr<TeleportData> d;
        EXPECT_TRUE(TeleportManager::Instance() && TeleportManager::Instance()->TryGetTeleprortDataById(id, d)) << id;
        return d;
    }
};

TEST_F(TravelScenario, ThroughTheHideoutDoorAndBackThenByTaxiAndTheFastTravelOffer) {
    // --- The hideout door, on the facade north of the street.
    auto enter = Entry("HIDEOUT_ENTER");
    auto exit = Entry("HIDEOUT_EXIT");
    ASSERT_TRUE(enter && exit);
    const glm::vec3 street = enter->position;
    CharacterInventory* inventory = Local()->InventoryController();
    ASSERT_NE(inventory, nullptr);
    int rifle = 0;
    // CanEquip also writes the weapon's slot index into rifle, which SwitchIndex then takes.
    ASSERT_TRUE(inventory->CanEquip("ASSAULT_RIFLE", rifle));
    inventory->SwitchIndex(rifle);
    // Starts 3.5 south of the door and walks to 1.6 short of it, so the interact button has to
    // light through a real approach.
    PlaceAt(street + glm::vec3(0, 0.1f, -3.5f));
    Tape t = WalkNorthTo(street.z - 1.6f);
    EXPECT_EQ(t.interact, int(DetectionType::PROP_INTERACTIVE)) << "the door lights the interact button";
    EXPECT_FALSE(t.building);
    EXPECT_EQ(t.clearFlags, 1);
    ASSERT_EQ(t.weapon, "ASSAULT_RIFLE");

    std::vector<Tape> in = UseDoor();
    EXPECT_TRUE(in[0].building) << "inside from the frame of the use";
    EXPECT_EQ(in[0].clearFlags, 2) << "solid colour before the screen is black";
    EXPECT_LT(in[0].fadeAlpha, 0.5f);
    // Zero doubles as "not seen yet". If the HUD is already hidden in frame 0, hidden is set to 0
    // and then to 1 by the next hidden frame, which is why the check below accepts 1.
    size_t moved = 0, loaded = 0, hidden = 0;
    for (size_t f = 0; f < in.size(); ++f) {
        if (!hidden && !in[f].hudShown) hidden = f;
        if (!loaded && std::count(in[f].scenes.begin(), in[f].scenes.end(), "Hideout")) loaded = f;
        // The room lies far below the street, with its floor near -40, so a height under -30 can
        // only mean the teleport has happened.
        if (!moved && in[f].position.y < -30) moved = f;
    }
    ASSERT_GT(moved, 0u) << "the player reached the hideout";
    EXPECT_LE(hidden, 1u) << "the HUD part goes first";
    EXPECT_GT(loaded, 0u);
    EXPECT_LE(loaded, moved) << "the room exists before the player arrives";
    EXPECT_GE(in[moved].fadeAlpha, 0.99f) << "moved while the screen is black";
    EXPECT_EQ(in[moved].interiors, (std::vector<std::string>{"Hideout"}));
    EXPECT_EQ(in[moved].weapon, "") << "the weapon is put away";
    EXPECT_LT(glm::distance(in[moved].position, enter->pointTeleport), 0.5f);
    t = in.back();
    EXPECT_TRUE(t.hudShown);
    EXPECT_LT(t.fadeAlpha, 0.01f);
    EXPECT_GT(t.position.y, -40.5f) << "standing on the room's floor";
    EXPECT_TRUE(t.building);

    // --- Out through the exit door across the room.
    t = WalkNorthTo(exit->position.z - 1.6f);
    EXPECT_EQ(t.interact, int(DetectionType::PROP_INTERACTIVE));
    std::vector<Tape> out = UseDoor();
    EXPECT_FALSE(out[0].building);
    EXPECT_EQ(out[0].clearFlags, 1);
    t = out.back();
    EXPECT_LT(glm::distance(t.position, exit->pointTeleport), 1.0f);
    EXPECT_TRUE(t.interiors.empty());
    EXPECT_EQ(std::count(t.scenes.begin(), t.scenes.end(), "Hideout"), 0) << "the room is unloaded";
    EXPECT_TRUE(t.hudShown);

    // --- A taxi stand: the list opens, point 2 is clicked, the player arrives 1 s later.
    TaxiModuleManager* taxi = TaxiModuleManager::Instance();
    ASSERT_NE(taxi, nullptr);
    ASSERT_EQ(taxi->GetTaxiPoints().size(), 4u);
    // The stand of point 0, west of the centre.
    engine::Transform* stand = taxi->GetTaxiPoints()[0]->GetTransform().GetParent();
    ASSERT_NE(stand, nullptr);
    PlaceAt(stand->GetPosition() + glm::vec3(0, 0.2f, -1.8f));
    t = Step();
    EXPECT_EQ(t.interact, int(DetectionType::PROP_INTERACTIVE)) << "the stand lights the interact button";
    EXPECT_FALSE(t.taxiList);
    TouchControls::PressKey("Interact");
    t = Step();
    TouchControls::ReleaseKey("Interact");
    EXPECT_TRUE(t.taxiList);
    auto* buttons = World().FindObjectOfType<PoolingBtnController>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->listPoolAvaliable.size(), 4u);
    // Taken before the click because taxi travel changes only x and z; arrival is therefore
    // measured on those two axes and the height is compared separately.
    const float height = t.position.y;
    buttons->listPoolAvaliable[2]->GetBtn()->onClick.Invoke();
    const glm::vec3 target = taxi->listLocation.at(2);
    const double clicked = engine::Time::TimeAsDouble();
    // Captures t by reference, so each call judges the frame most recently stepped.
    auto there = [&] { return glm::distance(glm::vec2(t.position.x, t.position.z), glm::vec2(target.x, target.z)) < 0.5f; };
    for (int f = 0; f < 120 && !there(); ++f) t = Step();
    EXPECT_NEAR(engine::Time::TimeAsDouble() - clicked, 1.0, 0.1) << "a second after the click";
    Tape arrived = t;
    EXPECT_LT(glm::distance(glm::vec2(arrived.position.x, arrived.position.z), glm::vec2(target.x, target.z)), 0.5f);
    EXPECT_NEAR(arrived.position.y, height, 0.3f) << "the height is kept";
    EXPECT_TRUE(t.taxiList) << "travel leaves the list open";

    // --- The fast-travel offer, opened through the popup-event manager.
    PopupEventManager* popups = PopupEventManager::Instance();
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->IsRegistered());
    std::vector<IGameEventAuthor::EventDescriptor> offers;
    popups->GetAllAvailableEvents(offers);
    ASSERT_EQ(offers.size(), 1u);
    const std::string id = offers[0].id;
    IGameEventAuthor::IEventInstance* opened = nullptr;
    ASSERT_TRUE(popups->TryCreateEventInstance(id, opened));
    t = Step();
    EXPECT_TRUE(t.offer);
    EXPECT_EQ(t.timeScale, 0);
    auto* offer = dynamic_cast<FastTravelEvent*>(popups->GetPopup(id));
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->currentMapping, nullptr);
    auto destination = Entry(offer->currentMapping->idTeleport);
    ASSERT_TRUE(destination);
    offer->fastTravelButton->onClick.Invoke();
    // Black lasts only part of the journey and the fade is over by the last frame, so it is
    // gathered across all 240 frames while the other checks read the final one.
    bool sawBlack = false;
    for (int f = 0; f < 240; ++f) {
        t = Step();
        sawBlack |= t.fadeAlpha > 0.99f;
    }
    EXPECT_FALSE(t.offer);
    EXPECT_EQ(t.timeScale, 1);
    EXPECT_TRUE(sawBlack) << "behind a fade";
    EXPECT_LT(glm::distance(t.position, destination->pointTeleport), 1.0f) << "arrived at " << offer->currentMapping->idNav;
    EXPECT_FALSE(t.building);
}

}  // namespace

namespace {

// A first run: the gameplay tutorial is not finished, so every door stays hidden and locked.
class FreshProfileTravel : public gridtown::testing::BootToCity {
protected:
    // The flag is set in the constructor because GoogleTest runs that before SetUp, where the
    // world boots.
    FreshProfileTravel() { newProfile = true; }
};

TEST_F(FreshProfileTravel, DoorsAreHiddenAndLockedWhileTheTutorialIsUnfinished) {
    TeleportManager* teleports = TeleportManager::Instance();
    ASSERT_NE(teleports, nullptr);
    ASSERT_EQ(teleports->listTeleports.size(), 2u) << "the hideout's entry and exit";
    for (const auto& ref : teleports->listTeleports) {
        TeleportInteractive* door = ref.Get();
        ASSERT_NE(door, nullptr);
        EXPECT_TRUE(door->lockTele);
        EXPECT_FALSE(door->teleGraphic->ActiveInHierarchy());
    }
    std::shared_ptr<TeleportData> street;
    // The lookup by id does not depend on the tutorial; only the door objects are locked and
    // hidden.
    EXPECT_TRUE(teleports->TryGetTeleprortDataById("TRAVEL_PARK", street)) << "street entries are there all the same";
}

}  // namespace
