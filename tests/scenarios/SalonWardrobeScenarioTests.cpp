#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/input/TouchControls.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterController.h"
#include "game/customisation/CharacterCustomize.h"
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
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// A new player walks up to the salon and the wardrobe of the city, uses their screens and finds
// the result again after a restart.
class SalonWardrobe : public gridtown::testing::BootToCity {
protected:
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }
    // `distance` along the object's forward (negative: behind it), facing it, then the interact key.
    void InteractWith(engine::Transform& target, float distance) {
        const glm::vec3 at = target.GetPosition() + target.Forward() * distance;
        const glm::vec3 toward = target.GetPosition() - at;
        // quatLookAt turns -z toward its argument; the character faces +z.
        const glm::vec3 face = glm::normalize(glm::vec3(toward.x, 0, toward.z));
        Local()->MoveController()->SetPositionAndRotation(at, glm::quatLookAt(-face, glm::vec3(0, 1, 0)));
        StepSeconds(0.5f);
        TouchControls::PressKey("Interact");
        StepFrames(2);
        TouchControls::ReleaseKey("Interact");
    }
    const engine::Mesh* PlayerHairMesh() const {
        auto* dress = Local()->GetGameObject().GetComponent<CharacterCustomize>();
        auto* hair = dress ? dynamic_cast<CharacterCustomize::HairCharacter*>(dress->GetCustomization("Hair")) : nullptr;
        auto* r = hair ? dynamic_cast<engine::SkinnedMeshRenderer*>(hair->renderer.Get()) : nullptr;
        return r ? r->GetSharedMesh().get() : nullptr;
    }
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

    InteractWith(salon->GetTransform(), -1.3f);
    ASSERT_TRUE(salon->IsInteract()) << "the salon takes the interaction";
    bool hidden = false;
    for (int frame = 0; frame < 200 && !ui->GetGameObject().ActiveInHierarchy(); ++frame) StepFrames(1);
    hidden = !player.ActiveSelf();
    EXPECT_TRUE(hidden) << "the player's character gives way to the chair copy";
    ASSERT_TRUE(ui->GetGameObject().ActiveInHierarchy());

    const float before = Coins();
    ui->coinUI.BtnAdd.button->onClick.Invoke();  // "+"
    EXPECT_FLOAT_EQ(Coins(), before + 500);
    ui->NextCallback();
    StepFrames(1);
    HairItem* curly = nullptr;
    for (const auto& cell : ui->hairs())
        if (cell && cell->GetGameObject().ActiveSelf() && cell->HairData()->id == "HAIR_CURLY") curly = cell.Get();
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
    const float price = ui->priceBuy();
    ui->BtnBuy.button->onClick.Invoke();
    EXPECT_FLOAT_EQ(Coins(), before + 500 - price);
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().hairCustomize.Id, "HAIR_CURLY");
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().hairCustomize.idColorHair, "HAIR_BLONDE");

    ui->BtnOutHariSalon.button->onClick.Invoke();
    StepSeconds(3);
    EXPECT_TRUE(player.ActiveSelf()) << "the player walks out";
    EXPECT_EQ(PlayerHairMesh(), engine::Mesh::Load("meshes/clothes/HairCurly.json").get());

    // The wardrobe: enter, tap a shirt, exit.
    auto* wardrobe = World().FindObjectOfType<CustomizationContext>();
    ASSERT_NE(wardrobe, nullptr);
    InteractWith(wardrobe->GetTransform(), 1.2f);
    StepFrames(2);
    auto* screen = wardrobe->UIManager.Get();
    ASSERT_TRUE(screen && screen->GetGameObject().ActiveSelf()) << "the wardrobe opens";
    EXPECT_TRUE(wardrobe->IsOpen());
    ASSERT_GE(screen->ItemList().size(), 2u);
    screen->ItemList()[1]->MainButton->onClick.Invoke();
    screen->ExitButton->onClick.Invoke();
    StepFrames(2);
    EXPECT_FALSE(wardrobe->IsOpen());

    Restart();
    ASSERT_NE(Local(), nullptr);
    StepFrames(2);
    EXPECT_EQ(PlayerHairMesh(), engine::Mesh::Load("meshes/clothes/HairCurly.json").get()) << "the haircut is kept";
    auto* dressed = World().FindObjectOfType<CharacterCustomizeController>();
    ASSERT_NE(dressed, nullptr);
    EXPECT_EQ(dressed->Profile.Shirt.Id, "W_TEE_RED") << "the wardrobe's mannequin wears the shirt";
}

}  // namespace
