#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

// One page of the developer screen and the button that shows it. Other tools add a page by
// adding a record in the boot scene; the first page shows at start.
struct DevScreenTab {
    GT_RECORD(DevScreenTab)
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> page;
};

// The developer screen of the boot scene (one per run, kept across loads): hides the interface,
// erases the stored preferences, and starts InitTest with a test tutorial record and a full purse.
class DevOnlyScreen : public engine::Component {
    GT_TYPE(DevOnlyScreen, engine::Component)
public:
    static constexpr const char* kRecordKey = "reward-library";
    static constexpr const char* kTestScene = "InitTest";
    static constexpr const char* kCoinCurrency = "COIN_TYPE";
    static constexpr float kTestCoins = 9999999;
    static constexpr float kHiddenAlpha = 0.001f;

    bool isActive = false;
    bool HasTutorial = false;  // set by the screen's switch
    std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
    static inline engine::Ref<DevOnlyScreen> instance;

    // Controls; each is optional.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> toggleUIButton;
    engine::Ref<engine::Button> resetDataButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Toggle> hasTutorialToggle;
    engine::Ref<engine::Text> statusText;
    std::vector<DevScreenTab> tabs;

    void ToggleUI();
    // Erases the store and stops every later write of this run; asks for a restart.
    void ResetData();
    void Play();
    void ShowTab(int index);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void GiveTestCoins();
    void SetStatus(const std::string& line);
};
