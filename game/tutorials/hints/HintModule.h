/*
 * Declares a hint record and the component that copies such records into a map by id and shows one
 * at a time on a shared canvas.
 */
#pragma once
#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

struct HintData {
    GT_RECORD(HintData)
public:
    int id = 0;
    engine::Ref<engine::RectTransform> target;
    std::string hintLog;
    // Anchored position given to the label itself, separate from the target's position.
    glm::vec2 rectTransForLog{0};
};

// The older text hint beside a UI target, for editor bindings only.
class HintModule : public engine::Component {
    GT_TYPE(HintModule, engine::Component)
public:
    engine::Ref<engine::RectTransform> targetUI;
    engine::Ref<engine::GameObject> canvasHint;
    engine::Ref<engine::Text> hintText;
    std::vector<HintData> hints;
    // Holds copies made in Start, so later edits to hints have no effect here.
    std::map<int, HintData> dictHints;
    bool initDone = false;
    bool finishHint = false;

    void ActiveHint(int id);
    void DisableCurrentHint();
    void SetStatusHint(bool value);
    void Test();

protected:
    void Start() override;

private:
    engine::Routine RunHint();
};
