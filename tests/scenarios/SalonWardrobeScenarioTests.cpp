/*
 * Takes one player through the wardrobe and the hair salon of the booted city, then restarts the
 * game and checks that shirt and haircut were kept. InteractWith places the player and sends the
 * interact key, Press sends pointer events through the input queue, and the remaining buttons are
 * invoked directly. Results are checked from several sides: the saved profile, the salon part of
 * the frame trace and the mesh on the player's renderer. The wardrobe has to be finished before
 * the salon, because the later mouse press on the palette also reaches the city's controls.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterController.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/PickColorFromImage.h"
#include "game/customisation/salon/ColorPicked.h"
#include "game/customisation/salon/HairItem.h"
#include "game/customisation/salon/HairSalonInteractive.h"
#include "game/customisation/salon/HairSalonUI.h"
#include "game/customisation/wardrobe/CharacterCustomizeController.h"
#include "game/customisation/wardrobe/CustomizationContext.h"
#include "game/customisation/wardrobe/CustomizationUIManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// A new player walks up to the salon and the wardrobe of the city, uses their screens and finds
// the result again after a restart.
class SalonWardrobe : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallUi(World());  // pointer presses, as the game installs them
        Boot();
    }
    // The salon member of this frame's trace.
    engine::Value Salon() {
        const engine::Value traced = FrameTrace::Sample(World());
        const engine::Value* v = traced.Find("salon");
        // v points into the local trace, so the member is returned by value. Without a salon
        // member the result is an empty Value, which a caller can tell by IsObject.
        return v ? *v : engine::Value();
    }
    // at01 is a fraction of the rectangle between two opposite corners. With corners (100, 200)
    // and (300, 400), {0.999, 0.5} gives the point (299.8, 300). The world corners are used as
    // pointer coordinates unchanged, so the canvas must be laid out in screen units.
    void Press(const engine::RectTransform& target, glm::vec2 at01) {
        glm::vec3 c[4];
        target.GetWorldCorners(c);
        const glm::vec3 at = c[0] + (c[2] - c[0]) * glm::vec3(at01, 0);
        engine::InputSystem* input = engine::InputSystem::Current();
        // The move is queued ahead of the button so that the press lands on the target; the
        // release waits a frame so that down and up are seen separately.
        input->Queue(engine::InputEvent::MouseMoveTo(at.x, at.y));
        input->Queue(engine::InputEvent::Button(0, true));
        StepFrames(1);
        input->Queue(engine::InputEvent::Button(0, false));
        StepFrames(1);
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }
    // `distance` along the object's forward (negative: behind it), facing it, then the interact key.
    void InteractWith(engine::Transform& target, float distance) {
        const glm::vec3 at = target.GetPosition() + target.Forward() * distance;
        // This equals the object's forward times -distance, so distance must not be 0 and forward
        // must not be vertical, or the normalize below has no direction to work with.
        const glm::vec3 toward = target.GetPosition() - at;
        // quatLookAt turns -z toward its argument; the character faces +z.
        const glm::vec3 face = glm::normalize(glm::vec3(toward.x, 0, toward.z));
        Local()->MoveController()->SetPositionAndRotation(at, glm::quatLookAt(-face, glm::vec3(0, 1, 0)));
        // Half a second lets the moved character settle and come within the object's notice before
        // the key goes down.
        StepSeconds(0.5f);
        TouchControls::PressKey("Interact");
        StepFrames(2);
        TouchControls::ReleaseKey("Interact");
    }
    // Gives null if the customisation, the hair part or a skinned renderer is absent. Callers
    // compare the address with that of Mesh::Load, which relies on one shared mesh for each path.
    const engine::Mesh* PlayerHairMesh() const {
        auto* dress = Local()->GetGameObject().GetComponent<CharacterCustomize>();
        auto* hair = dress ? dynamic_cast<CharacterCustomize::HairCharacter*>(dress->GetCustomization("Hair")) : nullptr;
        auto* r = hair ? dynamic_cast<engine::SkinnedMeshRenderer*>(hair->renderer.Get()) : nullptr;
        return r ? r->GetSharedMesh().get() : nullptr;
    }
    // The profile must already hold a COIN_TYPE entry, as the lookup is not checked.
    float Coins() const {
        return ProgressManager::Instance()->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount;
    }
};

TEST_F(SalonWardrobe, BuyAHaircutAndChangeTheWardrobeShirtThenRestart) {
    auto* salon = World().FindObjectOfType<HairSalonInteractive>();
    ASSERT_NE(salon, nullptr) << "the salon is placed in the city";
    auto* ui = salon->GetGameObject().GetComponentInChildren<HairSalonUI>(true);
    ASSERT_NE(ui, nullptr);
    engine::GameObject& player = Local()->GetGameObject();

    // The wardrobe first: enter, tap a shirt, exit (the mouse press on the palette below also
    // reaches the city's controls).
    auto* wardrobe = World().FindObjectOfType<CustomizationContext>();
    ASSERT_NE(wardrobe, nullptr);
    InteractWith(wardrobe->GetTransform(), 1.2f);
    StepFrames(2);
    auto* screen = wardrobe->UIManager.Get();
    ASSERT_TRUE(screen && screen->GetGameObject().ActiveSelf()) << "the wardrobe opens";
    EXPECT_TRUE(wardrobe->IsOpen());
    // The second entry is tapped next, so the list needs at least two.
    ASSERT_GE(screen->ItemList().size(), 2u);
    screen->ItemList()[1]->MainButton->onClick.Invoke();
    screen->ExitButton->onClick.Invoke();
    StepFrames(2);
    EXPECT_FALSE(wardrobe->IsOpen());


    // The negative distance puts him behind the salon object, facing it, where the wardrobe was
    // approached from the front.
    InteractWith(salon->GetTransform(), -1.3f);
    ASSERT_TRUE(salon->IsInteract()) << "the salon takes the interaction";
    // While the salon screen is on its way, each frame's trace must report the salon open and
    // agree with whether the player object is really active.
    for (int frame = 0; frame < 200 && !ui->GetGameObject().ActiveInHierarchy(); ++frame) {
        StepFrames(1);
        const engine::Value traced = Salon();
        ASSERT_TRUE(traced.IsObject());
        EXPECT_TRUE(traced.Find("open")->AsBool()) << frame;
        EXPECT_EQ(traced.Find("playerShown")->AsBool(), player.ActiveSelf()) << frame;
    }
    EXPECT_FALSE(Salon().Find("playerShown")->AsBool()) << "the player's character gives way to the chair copy";
    ASSERT_TRUE(ui->GetGameObject().ActiveInHierarchy());

    // The palette beside the styles follows a press on its right edge.
    auto* palette = ui->GetGameObject().GetComponentInChildren<PickColorFromImage>(true);
    ASSERT_NE(palette, nullptr);
    // 0.999 keeps the press just inside the right edge. On a palette 400 wide it lands at 399.6,
    // within the tolerance of 1 used below.
    Press(*palette->rectRootImage, {0.999f, 0.5f});
    EXPECT_NEAR(palette->pickerTransform->GetAnchoredPosition().x, palette->rectRootImage->Width(), 1.f);
    EXPECT_EQ(palette->pickerColorImage->color, palette->colorResult);
    EXPECT_EQ(palette->colorResult.a, 1.f);

    // Noted before the 500 coins are added, so the balance after the purchase must be before + 500
    // - price.
    const float before = Coins();
    ui->coinUI.BtnAdd.button->onClick.Invoke();  // "+"
    EXPECT_FLOAT_EQ(Coins(), before + 500);
    ui->NextCallback();
    StepFrames(1);
    HairItem* curly = nullptr;
    // Only active cells count, since a partial page leaves some cells unused; the test on
    // ActiveSelf also comes before HairData is read.
    for (const auto& cell : ui->hairs())
        if (cell && cell->GetGameObject().ActiveSelf() && cell->HairData()->id == "HAIR_CURLY") curly = cell.Get();
    // If the style is not on the page after Next, go back one page and search there.
    if (!curly) {
        ui->PreviousCallback();
        StepFrames(1);
        for (const auto& cell : ui->hairs())
            if (cell && cell->GetGameObject().ActiveSelf() && cell->HairData()->id == "HAIR_CURLY") curly = cell.Get();
    }
    ASSERT_NE(curly, nullptr) << "the fifth style is on the last, partial page";
    curly->mainBtn.button->onClick.Invoke();
    StepFrames(1);
    ui->colorPicked->colors()[1]->mainBtn.button->onClick.Invoke();
    // Read after style and colour are both chosen and before buying, so it is the amount the
    // purchase must take.
    const float price = ui->priceBuy();
    ui->BtnBuy.button->onClick.Invoke();
    EXPECT_FLOAT_EQ(Coins(), before + 500 - price);
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().hairCustomize.Id, "HAIR_CURLY");
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().hairCustomize.idColorHair, "HAIR_BLONDE");
    EXPECT_EQ(Salon().Find("hair")->AsString(), "HAIR_CURLY");
    EXPECT_EQ(Salon().Find("hairColor")->AsString(), "HAIR_BLONDE");

    ui->BtnOutHariSalon.button->onClick.Invoke();
    // Runs a fixed 180 frames without stopping early, so trace and player object are compared
    // through the whole way out as well as at its end.
    for (int frame = 0; frame < 180; ++frame) {
        StepFrames(1);
        EXPECT_EQ(Salon().Find("playerShown")->AsBool(), player.ActiveSelf()) << frame;
    }
    EXPECT_TRUE(Salon().Find("playerShown")->AsBool()) << "the player walks out";
    EXPECT_FALSE(Salon().Find("open")->AsBool());
    EXPECT_EQ(PlayerHairMesh(), engine::Mesh::Load("meshes/clothes/HairCurly.json").get());

    // Objects found so far belong to the run that ends here, so the character and the mannequin's
    // controller are looked up again afterwards.
    Restart();
    ASSERT_NE(Local(), nullptr);
    StepFrames(2);
    EXPECT_EQ(PlayerHairMesh(), engine::Mesh::Load("meshes/clothes/HairCurly.json").get()) << "the haircut is kept";
    auto* dressed = World().FindObjectOfType<CharacterCustomizeController>();
    ASSERT_NE(dressed, nullptr);
    // The id expected from tapping the second list entry before the restart.
    EXPECT_EQ(dressed->Profile.Shirt.Id, "W_TEE_RED") << "the wardrobe's mannequin wears the shirt";
}

}  // namespace
