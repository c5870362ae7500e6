#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ButtonSection;

// Pooled rising labels ("+1", "MISS"); each copy carries a canvas group for its fade.
struct PoolingText {
    GT_RECORD(PoolingText)
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Transform> parentPool;
    int amount = 0;
    std::vector<engine::Ref<engine::Text>> ListObjects;

    void Fill();
    engine::Text* Take();
    void Return(engine::Text* label);

private:
    engine::Text* Copy();
};

// One key button as the display knows it: where the marker sits for it.
struct ButtonIndicator {
    GT_RECORD(ButtonIndicator)
public:
    int Index = 0;
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::Image> targetButtonImg;

    void SetVisual(const std::shared_ptr<engine::Sprite>& sprite) const;
};

// The end-of-race board: win and lose badges over the winner's and the loser's side and the
// button section's leave and ad buttons.
struct ResultBoard {
    GT_RECORD(ResultBoard)
public:
    using CloseAction = std::function<void()>;

    engine::Ref<engine::CanvasGroup> root;
    engine::Ref<ButtonSection> buttonSection;
    engine::Ref<engine::RectTransform> RectWin;
    engine::Ref<engine::RectTransform> RectLose;
    engine::Ref<engine::RectTransform> rectPlayer;
    engine::Ref<engine::RectTransform> rectAI;
    engine::Color winColor{1, 1, 1, 1};
    engine::Color loseColor{1, 1, 1, 1};

    void Initialize(std::function<void(CloseAction)> adAction, std::function<void()> leaveAction);
    void SetResult(bool win, int reward, bool adReady);
    void Close();
    bool Shown() const;
};

// The push-up race's display: the key row and its travelling marker, the rising notices over
// both sides, the rep counters and the result board. The race drives it; it keeps only the
// marker's motion.
class UIGymGameplayVisualController : public engine::Component {
    GT_TYPE(UIGymGameplayVisualController, engine::Component)
public:
    static inline const glm::vec2 kPlayerNoticeStart{0, -100};
    static inline const glm::vec2 kAINoticeStart{0, -150};
    static inline const glm::vec2 kNoticeEnd{0, 50};

    std::vector<ButtonIndicator> indicators;
    engine::Ref<engine::RectTransform> Target;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float targetTime = 2;
    engine::Ref<engine::Text> notifText;
    engine::Ref<engine::CanvasGroup> notifCanvasGroup;
    engine::Ref<engine::Text> playerRepTxt;
    PoolingText poolPlayerText;
    ResultBoard resultBoard;
    float targetDist = 0;
    glm::vec3 dir{0};
    int index = 0;
    bool beginSequence = false;
    float speedP = 1;
    engine::Ref<engine::Text> AIRepTxt;
    PoolingText poolAIText;

    void SetIndex(int current, int nextIndex, float speed);
    void StartSequence() { beginSequence = true; }
    void StopSequence() { beginSequence = false; }
    void CustomUpdate();
    void ShowIndicator(bool show, float seconds);
    void CopyIndex(const std::vector<int>& keyIndices);
    void ShowNotif(const std::string& text, std::function<void()> onComplete = nullptr);
    void ShowAINotif(const std::string& text, std::function<void()> onComplete = nullptr);
    void SetPlayerRep(const std::string& text);
    void SetAIRep(const std::string& text);
    void ShowRepTxt(bool show);
    void SetTargetTime(float seconds) { targetTime = seconds; }

    // The indicator whose Index is keyIndex; null when none has it.
    const ButtonIndicator* FindIndicator(int keyIndex) const;

protected:
    void Start() override;

private:
    void Rise(PoolingText& pool, glm::vec2 start, const std::string& text, std::function<void()> onComplete);
    engine::Ref<UIGymGameplayVisualController> self_;
};
