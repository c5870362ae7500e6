#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}
class LessonItem;
class ShootingLessonData;
class ShootingLessonLibrary;
class TextUI;
class WeaponItem;
class WeaponWholeData;

// The lesson screen: lesson cards, a strip of at most three weapon cards with paging, the
// lesson's ammunition, time and price, buy (takes the ticket, then the intro) and back.
class ShootingLessonUI : public engine::Component {
    GT_TYPE(ShootingLessonUI, engine::Component)
public:
    static constexpr int UIWeaponCapacity = 3;
    static constexpr const char* kNoMoney = "You don't have enough money!";
    // Plays the range intro on its object and calls back when it ends; the cutscene library
    // installs it. Unset, the challenge starts right after the fade.
    static inline std::function<bool(engine::GameObject* intro, std::function<void()> onEnd)> playIntro;

    engine::TemplateRef lessonTemplate;
    engine::Ref<engine::Transform> lessonParent;
    engine::TemplateRef weaponTemplate;
    engine::Ref<engine::Transform> weaponParent;
    engine::Ref<TextUI> ammoText, timeText, priceText;
    std::vector<engine::Ref<engine::GameObject>> rewards;
    engine::Ref<engine::Button> buyButton, backButton, prevButton, nextButton;
    std::shared_ptr<ShootingLessonData> selectedLesson;
    std::shared_ptr<WeaponWholeData> selectedWeapon;
    std::vector<engine::Ref<LessonItem>> lessonItemList;
    std::vector<engine::Ref<WeaponItem>> weaponItemList;
    int startIndexWeapon = 0;
    engine::Ref<engine::GameObject> dataFeeder;

    WeaponWholeData* SelectedWeapon() const { return selectedWeapon.get(); }
    void InitShowLesson(const std::shared_ptr<ShootingLessonLibrary>& library, std::function<void()> action);
    void OnLessonToggleSelected(const std::shared_ptr<ShootingLessonData>& lesson);
    void ShowAvailableWeapons();
    void ShowNavigateWeaponButton();
    void OnClickPrev();
    void OnClickNext();
    void ValidateToggle();
    engine::Routine ValidateToggleIE();
    void OnWeaponToggleSelected(const std::shared_ptr<WeaponWholeData>& weapon) { selectedWeapon = weapon; }
    void ResetLessonUI();
    void Buy();
    void Back();

    // "01:35": the lesson-time format of the screen.
    static std::string LessonTimeText(float seconds);
    // 12.5 gives "12.5", 20 gives "20".
    static std::string PriceText(float price);

protected:
    void Awake() override;

private:
    void AfterFade();
    void IntroEnded();
};
