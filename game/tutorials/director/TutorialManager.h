#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/ITutorialManager.h"

class AchievementRewardManager;
class Character;
class ClothesItemData;
class CutsceneAndTutorialManager;
class DecalData;
class EntityManager;
class HideoutManager;
class HintModuleVer2;
class ItemData;
class PhoneContext;
class PhoneModuleUI;
class Popup;
class ProgressManager;
class VehicleItemData;

namespace TutorialCore {
using ::ITutorialManager;
}

// The gameplay scene's entry to the tutorials: sets up the director, hints, hideouts and the
// phone's vehicle summoning, and on the first trigger plays the tutorial or skips it with a
// starter kit.
class TutorialManager : public engine::Component, public ITutorialManager {
    GT_TYPE(TutorialManager, engine::Component)
public:
    engine::Ref<HintModuleVer2> hintModule;
    engine::Ref<CutsceneAndTutorialManager> cutsceneAndTutorialManager;
    engine::Ref<HideoutManager> hideoutManager;
    engine::Ref<PhoneModuleUI> phoneModuleUI;
    engine::Ref<PhoneContext> phoneContext;
    engine::Ref<Popup> popup;
    float timeShowPopup = 1.5f;
    glm::vec2 dirCam{0, 0.3f};
    glm::vec3 posFirstSpawn{0};
    glm::vec3 dirLookFirstSpawn{0};
    std::vector<std::shared_ptr<ItemData>> weapons;
    std::vector<std::shared_ptr<ClothesItemData>> clotherItems;
    std::vector<std::shared_ptr<VehicleItemData>> vehicleItems;
    std::vector<std::shared_ptr<ItemData>> colors;
    std::vector<std::shared_ptr<DecalData>> decals;
    std::vector<std::shared_ptr<ItemData>> colorDecals;
    std::vector<std::shared_ptr<ItemData>> wheels;

    engine::Ref<AchievementRewardManager> achievementRewardManager;
    engine::Ref<ProgressManager> progressManager;
    engine::Ref<EntityManager> entityManager;
    engine::Ref<Character> player;

    // Rounds in all for each starter weapon.
    static constexpr int kStarterRounds = 100;

    // Developer switch (--tutorial skip): every tutorial manager that starts takes the skip path
    // at once, before the pre-game routine can ask it to play.
    static void SetDeveloperSkip(bool skip) { developerSkip_ = skip; }
    static bool DeveloperSkip() { return developerSkip_; }

    bool isActived() const { return isActived_; }
    void TriggerTutorialByType(int type);
    bool HasPlayerFinishTutorial() const override;
    void TriggerTutorial() override;
    void TriggerTutorialType1() { TriggerTutorial(); }
    void NoRunTutorial();
    void BuyAndEquipCustomizeForCar(const std::vector<std::shared_ptr<ItemData>>& items);
    void ShowPopup();

protected:
    void Awake() override;
    void Start() override;

private:
    void Trigger(bool play);
    engine::Routine TriggerRoutine(bool play);
    engine::Routine PopupRoutine();
    void PlaceAtFirstSpawn();
    void GiveStarterKit();

    bool isActived_ = false;
    engine::RoutineHandle trigger_;
    static inline bool developerSkip_ = false;
};
