#pragma once
#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The tutorial's coin popup: counts an amount up on its label, then pulses a new-item notice
// and closes by itself. It only shows; it credits nothing.
class PopupReceivedController : public engine::Component {
    GT_TYPE(PopupReceivedController, engine::Component)
public:
    engine::Ref<engine::GameObject> mainContent;
    engine::Ref<engine::GameObject> noticeGetNewItem;
    engine::Ref<engine::Text> textCointReceived;
    float timeWaitToClosePopup = 2;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
    float startScale = 1;
    float endScale = 0.5f;
    int valueCounting = 0;
    float lerpDuration = 1;

    engine::Ref<engine::RectTransform> rectTransform;
    glm::vec3 initialScale{1};
    float elapsedTime = 0;

    // "#,###": thousands separated by commas, 0 as empty text.
    static std::string FormatAmount(int value);

    // Shows the panel and counts valueCounting up; ends when everything has closed again.
    engine::Routine Show();
    void ShowPopup();
    void ShowMoneyCallback(int value);
    void SetStatusNoticeGetNewItem(bool value);
    void SetStatusMainContent(bool value);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CountUp(int target);
};
