#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventInterfaces.h"
#include "game/tutorials/overlay/TutorialSystemData.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The full-screen lesson overlay, kept across scene loads: one lesson at a time, highlighting a
// control registered under the lesson's id, ended by the player's click or hold or by a timer.
class TutorialSystem : public engine::Component {
    GT_TYPE(TutorialSystem, engine::Component)
public:
    std::vector<std::shared_ptr<TutorialDataLibrary>> libraries;
    std::vector<std::shared_ptr<TutorialSystemData>> TutorialsData;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> NoTouch;
    engine::Ref<engine::RectTransform> blackImage;
    engine::Ref<engine::RectTransform> EveryWhereImg;
    engine::Ref<engine::RectTransform> NotouchImage;
    engine::Ref<engine::Image> hintImage;
    engine::Ref<engine::RectTransform> Box;
    engine::Ref<engine::Text> textBox;
    engine::Ref<engine::RectTransform> hintEffect;
    engine::Ref<engine::Image> iconUnit;
    engine::Ref<engine::Image> icon;

    std::shared_ptr<TutorialSystemData> activeData;
    bool markAsFinished = false;
    int clickCount = 0;
    float holdTime = 0;
    float lifeTime = 0;
    bool isDown = false;
    std::map<std::string, engine::Ref<engine::RectTransform>> uiUnits;

    static TutorialSystem* Instance();

    void StartTutorial();
    void EndTutorial();
    bool CanvasEnabled() const;
    // Runs the first lesson with this id to its end; an id no library holds ends at once.
    engine::Routine LoadTutorial(std::string idtutorial);
    engine::Routine LoadTutorial(std::shared_ptr<TutorialSystemData> data);
    std::shared_ptr<TutorialSystemData> GetStepTutorial(const std::string& id) const;
    engine::RectTransform* GetRectansform(const std::string& id) const;
    void RegisterElement(const std::string& id, engine::RectTransform* rect);
    void UnregisterElement(const std::string& id, engine::RectTransform* rect);
    void ShowTutorial();
    void UnShowTutorial();
    void RemoveTutorial();

    void OnClickHint(engine::PointerEventData& e);
    void OnClickAnywhere(engine::PointerEventData& e);
    void OnPointerDown(engine::PointerEventData& e);
    void OnPointerUp(engine::PointerEventData& e);
    void OnPointerExit(engine::PointerEventData& e);

    // The id of the lesson on show, empty when none (for the trace).
    std::string ActiveLessonId() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Present(const TutorialSystemData& lesson);
    void Highlight(const TutorialSystemData& lesson, engine::RectTransform& target);
    void SetShown(bool shown);
};

// Sits on an element of the overlay's template and hands its pointer events to the overlay:
// the highlight (click, down, up, exit) or the catcher of clicks anywhere.
class TutorialPointerRelay : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerExitHandler {
    GT_TYPE(TutorialPointerRelay, engine::Component)
public:
    enum Role : int { Hint = 0, Anywhere = 1 };
    int role = Hint;
    engine::Ref<TutorialSystem> system;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
};
