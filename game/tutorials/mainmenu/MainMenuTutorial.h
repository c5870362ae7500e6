#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/tutorials/mainmenu/IButton.h"

namespace engine {
class Button;
}
class CarUIElement;
class ShopUIElement;
class TutorialSystem;
class WeaponShopUIElement;

// One lesson of a shop flow and what the tutorial does for the player once it has ended.
struct TutorialStep {
    GT_RECORD(TutorialStep)
public:
    std::string idStep;
    std::vector<engine::Ref<engine::Button>> targetBtns;
    std::vector<std::shared_ptr<IButton>> targetCommandBtns;
    float waitTime = 0;
};

// Leads a player fresh from the gameplay tutorial once through the weapon shop, the clothes shop
// and the garage, buying and fitting for real, then presses play. Resumes at the next shop.
class MainMenuTutorial : public engine::Component {
    GT_TYPE(MainMenuTutorial, engine::Component)
public:
    static constexpr int kCoinGrant = 15000;
    // The garage flow reads these commands by position.
    static constexpr size_t kGarageSteps = 11;

    std::string idSoundClickBtn;
    std::string clickGarage, purchaseVehicle, startCustomizeVehicle, pickFavColor, purchaseFavColor,
        clickSelectButton, switchDecalMode, pickDecalStyle, chooseDecalColorPallete, purchaseDecal,
        equipDecal, exitCustomizeDecal, clickPlayButton;
    engine::Ref<engine::Button> backDecalButton, backShopCarButton, playModeButton;
    engine::Ref<engine::Button> garageButton, purchaseButton, saveButton, startCustomizeButton,
        purchaseColorButton, equipColorButton, switchDecalButton, purchaseDecalButton, equipDecalButton;
    std::vector<TutorialStep> VehicleTutorial, WeaponTutorial, ClothesTutorial;
    engine::Ref<CarUIElement> carUIElement;
    engine::Ref<ShopUIElement> shopUIElement;
    engine::Ref<::WeaponShopUIElement> WeaponShopUIElement;
    std::string keyCurrency = "keyUpdateCurrency";
    std::string keyStep = "keyUpdateStepTut";

    engine::Ref<TutorialSystem> tutorialSystem;
    engine::Ref<engine::Button> ItemBtn;

    static inline engine::Event<const std::string&> OnMainMenuTutorialFinish;

    void TestTut();
    void PlaySoundClicked() const;
    bool Running() const { return running_; }

    engine::Routine TutorialDirector();
    engine::Routine StartTutorialWeapon();
    engine::Routine StartTutorialClothes();
    engine::Routine StartTutorialVehicle();
    engine::Routine ShowTutorial(std::vector<TutorialStep>& steps);

    // Whether the garage flow's data can drive it; logs why not.
    bool GarageFlowUsable() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartWhenReady();
    engine::Routine Lesson(const std::string& id);
    void Press(IButton* command);
    // The stored progress, 0 when absent or not an integer.
    int StoredInt(const std::string& key) const;

    void Finish();

    bool running_ = false;
    bool playPressed_ = false;
};
