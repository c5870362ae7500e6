/*
 * Checks how a player gets a car back: a rolled one is towed to its save point, and the owned one
 * is called by phone, built from a description that includes its fitted parts. The fixture boots
 * the city and restarts the game before each test. Keys and pedals go in through the touch
 * controls, and the save point, the tow cool-down and the called car are read back from the trace.
 * The longest test is a single chain of entering, driving, towing, leaving, calling and entering
 * again, in which each stage starts from what the last one left.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterController.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/PhoneModuleUI.h"
#include "game/ui/TowUIContext.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/vehicles/ActiveAllCarNonTrafficController.h"
#include "game/vehicles/ItemHelpers.h"
#include "game/vehicles/PhoneContext.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleManager.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// A second run of the game (the profile owning the compact car is stored), in the real city.
class RecoveryScenario : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        BootToCity::SetUp();
        Restart();
    }
    // The step between press and release is what lets the game's update see the key at all.
    void Tap(const char* key) {
        TouchControls::PressKey(key);
        Step();
        TouchControls::ReleaseKey(key);
    }
    // Puts the player beside the car and presses interact; true once the player drives it.
    bool EnterCar(engine::GameObject& car) {
        const engine::Transform& t = car.GetTransform();
        // Two metres to the car's left, and slightly raised so that he does not start inside the
        // ground.
        const glm::vec3 at = t.GetPosition() - t.Right() * 2.0f + glm::vec3(0, 0.2f, 0);
        const glm::vec3 toCar = glm::normalize(glm::vec3(t.GetPosition().x - at.x, 0, t.GetPosition().z - at.z));
        // quatLookAt turns the -Z axis to its argument, while forward is +Z in this game, so the
        // direction is negated to make him face the car.
        Local()->MoveController()->SetPositionAndRotation(at, glm::quatLookAt(-toCar, glm::vec3(0, 1, 0)));
        StepSeconds(0.5f);
        Tap("Interact");
        auto* seat = car.GetComponent<VehicleInteractive>();
        // Waits up to 400 frames for the whole entry. The input mode alone is not enough: the seat
        // must have its driver and the transition must be over before a test uses the pedals.
        for (int frame = 0; frame < 400; ++frame) {
            const Frame f = Step();
            if (f.input == "CAR" && seat && seat->IsHavingDriver() && !seat->IsInTransition()) return true;
        }
        return false;
    }
    bool LeaveCar() {
        Tap("ExitVehicle");
        for (int frame = 0; frame < 400; ++frame)
            if (Step().input == "CHARACTER") return true;
        return false;
    }
    // The trace's "recovery" member this frame.
    struct Recovery {
        // Stays at -1 when the trace holds no fill, which keeps that case apart from a cool-down
        // that has just begun at about 0.
        float towFill = -1;
        bool towCooling = false;
        std::optional<glm::vec3> savePoint, calledCar;
    };
    // Takes a new sample at each call. A member the trace lacks keeps its default, so has_value
    // tells whether there is a point.
    Recovery Traced() const {
        const engine::Value frame = FrameTrace::Sample(*world_);
        Recovery r;
        const engine::Value* v = frame.Find("recovery");
        if (!v) return r;
        auto vec = [](const engine::Value* p) -> std::optional<glm::vec3> {
            if (!p || !p->IsArray()) return std::nullopt;
            return glm::vec3(p->At(0).AsDouble(), p->At(1).AsDouble(), p->At(2).AsDouble());
        };
        if (const engine::Value* f = v->Find("towFill"); f && !f->IsNull()) r.towFill = float(f->AsDouble());
        if (const engine::Value* c = v->Find("towCooling")) r.towCooling = c->IsBool() && c->AsBool();
        r.savePoint = vec(v->Find("savePoint"));
        r.calledCar = vec(v->Find("calledCar"));
        return r;
    }
    engine::GameObject* ParkedCar() const {
        for (VehicleInteractive* seat : world_->FindObjectsOfType<VehicleInteractive>())
            if (seat->GetGameObject().GetName() == "ParkedCar_Spawn") return &seat->GetGameObject();
        return nullptr;
    }
    // Takes the first car of the first controller whose list starts with a usable entry, and gives
    // null if there is none.
    engine::GameObject* TutorialCar() const {
        for (auto* c : world_->FindObjectsOfType<ActiveAllCarNonTrafficController>())
            if (!c->listVehicleInteractives.empty() && c->listVehicleInteractives[0])
                return &c->listVehicleInteractives[0]->GetGameObject();
        return nullptr;
    }
};

// A player still in the tutorial can drive its cars.
class TutorialCarScenario : public RecoveryScenario {
protected:
    // Set in the constructor because the test framework runs it before SetUp, where the boot and
    // the restart take place.
    TutorialCarScenario() { newProfile = true; }
};

TEST_F(TutorialCarScenario, ANewPlayerDrivesTheTutorialCar) {
    engine::GameObject* car = TutorialCar();
    ASSERT_NE(car, nullptr);
    // Checked before getting in, so that an unusable car fails here with its own message and not
    // as a time-out in EnterCar.
    ASSERT_NE(car->GetComponent<VehicleInteractive>()->id, 0) << "a new player's tutorial car is usable";
    EXPECT_TRUE(EnterCar(*car));
}

TEST_F(RecoveryScenario, ACrashedCarIsTowedBackAndThePhoneBringsTheOwnedCar) {
    VehicleManager* manager = VehicleManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The parked car, put on the centre line of the street by the tutorial cars (where their
    // reset puts them), facing north up it.
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    car->GetTransform().SetPositionAndRotation(glm::vec3(0, 0.3f, 33), glm::quat(1, 0, 0, 0));
    StepSeconds(0.5f);
    // Confirms that the identity rotation faces +Z. The drive up the street uses the throttle
    // alone and depends on it.
    ASSERT_GT(car->GetTransform().Forward().z, 0.99f);
    ASSERT_TRUE(EnterCar(*car));
    Step();
    ASSERT_TRUE(Traced().savePoint.has_value());
    const glm::vec3 start = *Traced().savePoint;
    EXPECT_LT(glm::distance(start, car->GetTransform().GetPosition()), 0.5f);

    // Drive 80 m up the street.
    TouchControls::SetAxis("Throttle", 1);
    for (int frame = 0; frame < 1500 && glm::distance(car->GetTransform().GetPosition(), start) < 80; ++frame) Step();
    TouchControls::SetAxis("Throttle", 0);
    ASSERT_GE(glm::distance(car->GetTransform().GetPosition(), start), 80.0f);
    ASSERT_TRUE(Traced().savePoint.has_value());
    // The save point moves only at checks and so lags behind the car, which is why more than 50 m
    // is asked for after a drive of 80.
    const glm::vec3 saved = *Traced().savePoint;
    EXPECT_GT(glm::distance(saved, start), 50.0f) << "80 m moves the save point at a check";

    // Rolled over, then T.
    car->GetTransform().SetEulerAngles({0, 30, 180});
    car->GetTransform().SetPosition(car->GetTransform().GetPosition() + glm::vec3(0, 1, 0));
    StepFrames(5);
    TowUIContext* tow = UIGamePlayManager::Instance()->towUIContext.Get();
    ASSERT_NE(tow, nullptr);
    TouchControls::PressKey(TowUIContext::kTowKey);
    StepFrames(1);  // the key is read in this frame's update
    TouchControls::ReleaseKey(TowUIContext::kTowKey);
    StepFrames(1);  // the next physics step
    // Compared with the point read before the roll, so the frames spent upside down must not have
    // replaced it.
    EXPECT_LT(glm::distance(car->GetTransform().GetPosition(), saved), 0.3f);
    EXPECT_GT(car->GetTransform().Up().y, 0.99f) << "upright";
    EXPECT_LT(glm::length(car->GetComponent<engine::Rigidbody>()->GetVelocity()), 0.5f);
    ASSERT_TRUE(Traced().towCooling);
    float fill = Traced().towFill;
    EXPECT_LT(fill, 0.01f);
    // The fill has to grow strictly in each of the 50 frames, so the cool-down must last longer
    // than this second.
    for (int frame = 0; frame < 50; ++frame) {
        Step();
        EXPECT_GT(Traced().towFill, fill) << "the cool-down fills every frame";
        fill = Traced().towFill;
    }

    // On foot, C calls the owned car 5 m ahead and 3 m up; it lands on its wheels.
    ASSERT_TRUE(LeaveCar());
    StepSeconds(1);
    auto* phone = world_->FindObjectOfType<PhoneContext>();
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(phone->IsBuilt());
    EXPECT_EQ(phone->debugVehicleInfo.vehicleRef, "templates/vehicles/OwnedCar.json");
    auto* call = world_->FindObjectOfType<PhoneModuleUI>();
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->TankBtn.button->IsInteractable());
    const engine::Transform& who = Local()->GetTransform();
    // Worked out before the key is pressed, from where he stands and faces now. A player at the
    // origin facing +Z would give (0, 3, 5).
    const glm::vec3 expected = who.GetPosition() + glm::normalize(who.Forward()) * 5.0f + glm::vec3(0, 3, 0);
    TouchControls::PressKey(PhoneModuleUI::kCallKey);
    StepFrames(1);
    TouchControls::ReleaseKey(PhoneModuleUI::kCallKey);
    engine::GameObject* owned = phone->currentSharedVehicle.Get();
    ASSERT_NE(owned, nullptr);
    ASSERT_TRUE(Traced().calledCar.has_value());
    // The tolerance leaves room for what the car falls or shifts in the frame already stepped.
    EXPECT_LT(glm::distance(*Traced().calledCar, expected), 0.6f);
    StepSeconds(3);
    EXPECT_GT(owned->GetTransform().Up().y, 0.95f) << "on its wheels";
    EXPECT_LT(owned->GetTransform().GetPosition().y, 1.0f);

    ASSERT_TRUE(EnterCar(*owned)) << "the owned car's seat registered itself";
    const glm::vec3 from = owned->GetTransform().GetPosition();
    TouchControls::SetAxis("Throttle", 1);
    float top = 0;
    // The top speed over 150 frames is checked together with the distance covered, so a car that
    // merely reports speed on the spot does not pass.
    for (int frame = 0; frame < 150; ++frame) top = std::max(top, Step().speed);
    TouchControls::SetAxis("Throttle", 0);
    EXPECT_GT(top, 3.0f);
    EXPECT_GT(glm::distance(owned->GetTransform().GetPosition(), from), 5.0f);
}

// The profile's fitted parts reach the description the owned car is built from; what the profile
// names but the catalogue does not hold builds the default car.
TEST_F(RecoveryScenario, TheOwnedCarsPartsReachItsDescription) {
    auto* phone = world_->FindObjectOfType<PhoneContext>();
    ProgressManager* progress = ProgressManager::Instance();
    ItemHelpers* helpers = ItemHelpers::Instance();
    ASSERT_TRUE(phone && progress && helpers);
    CarCustomize* car = progress->GetCurrentCar();
    ASSERT_NE(car, nullptr);
    auto colour = std::make_shared<ItemData>();
    colour->ItemId = "TEST_COLOUR";
    colour->ItemName = "#3366CC";
    auto badColour = std::make_shared<ItemData>();
    badColour->ItemId = "TEST_BAD_COLOUR";
    badColour->ItemName = "#GG00";
    auto decal = std::make_shared<ColorDecalData>();
    decal->ItemId = "TEST_DECAL";
    decal->AssetRef = "textures/vehicles/DecalStripes.png";
    decal->ColorFirst = {1, 0, 0, 1};
    decal->ColorSecond = {0, 1, 0, 1};
    // Adds the test items to the catalogue under their own ids, where the builder can look them
    // up. The decal is converted because a braced list needs a single element type.
    for (const auto& item : {colour, badColour, std::shared_ptr<ItemData>(decal)}) helpers->helperDict[item->ItemId] = item;
    // Each pair names a part and the id of the item fitted to it. WHEEL_SPORT is not added above,
    // so it has to be in the game's own catalogue.
    car->CurrentParts = {{"Wheel", "WHEEL_SPORT"}, {"Color", "TEST_COLOUR"}, {"ColorDecalData-1", "TEST_DECAL"}};

    ICustomizeVehicleBuilder::VehicleInfo info = phone->BuildVehicleInfo();
    EXPECT_EQ(info.vehicleRef, "templates/vehicles/OwnedCar.json");
    EXPECT_EQ(info.wheelRef, "templates/vehicles/WheelSport.json");
    // #3366CC has 0x33 = 51 for red and 0xCC = 204 for blue, which give 0.2 and 0.8 when divided
    // by 255.
    EXPECT_NEAR(info.decalMainColor.r, 0x33 / 255.0f, 1e-4f);
    EXPECT_NEAR(info.decalMainColor.b, 0xCC / 255.0f, 1e-4f);
    EXPECT_EQ(info.textureRef, "textures/vehicles/DecalStripes.png");
    // The main colour comes from the colour part, while the decal supplies the other two: its
    // first, red, becomes the secondary and its second, green, the tertiary.
    ASSERT_TRUE(info.decalSecondaryColor && info.decalTertiaryColor);
    EXPECT_EQ(info.decalSecondaryColor->r, 1);
    EXPECT_EQ(info.decalTertiaryColor->g, 1);

    // Replaces the whole set, so the wheel and the decal are gone too. G is no hexadecimal digit,
    // so the text cannot be read as a colour and the default one stays.
    car->CurrentParts = {{"Color", "TEST_BAD_COLOUR"}};
    info = phone->BuildVehicleInfo();
    EXPECT_EQ(info.decalMainColor, phone->defaultVehicleInfo.decalMainColor);
    EXPECT_TRUE(Logged("names no colour"));

    // A current vehicle the catalogue lacks, or that is no vehicle, builds the default car.
    for (const char* id : {"NO_SUCH_CAR", "ASSAULT_RIFLE"}) {
        // The description is built anew for each id, so either one has to lead to the default body
        // and wheels by itself.
        progress->UpdateCustomize("Car", id);
        info = phone->BuildVehicleInfo();
        EXPECT_EQ(info.vehicleRef, phone->defaultVehicleInfo.vehicleRef) << id;
        EXPECT_EQ(info.wheelRef, phone->defaultVehicleInfo.wheelRef) << id;
    }
    EXPECT_TRUE(Logged("the default car is called instead"));
}

}  // namespace
