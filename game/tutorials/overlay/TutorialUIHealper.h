#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// Registers a HUD or menu object's controls with the lesson overlay while the object is enabled.
class TutorialUIHealper : public engine::Component {
    GT_TYPE(TutorialUIHealper, engine::Component)
public:
    struct Unit {
        GT_RECORD(Unit)
    public:
        std::string id;
        engine::Ref<engine::RectTransform> rectTransform;
    };
    std::vector<Unit> units;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
