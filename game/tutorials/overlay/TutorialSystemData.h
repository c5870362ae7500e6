#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {
class Sprite;
}

// One overlay lesson: what it highlights, what it says and what ends it.
class TutorialSystemData : public engine::Asset {
    GT_TYPE(TutorialSystemData, engine::Asset)
public:
    // Bits of `type`; a lesson combines several.
    enum STEPSTYPE : int {
        NONE = 0,
        CLICK = 1,
        HOLD = 2,
        AT_HINT = 4,
        AUTO_CLEAR = 8,
        HAS_TEXT_BOX = 16,
        AT_UNIT = 32,
        ANYWHERE = 64,
        HINTICON = 128,
        LIGHTIMAGE = 256,
        UNLOCK_TARGET = 512,
    };

    std::string IDTutorial;
    int type = NONE;
    glm::vec2 size{0};
    glm::vec2 position{0};
    std::string text;
    glm::vec2 textBoxSize{400, 120};
    glm::vec2 textBoxPosition{0};
    int clickCount = 1;
    float holdTime = 0;
    float waitTime = 0;
    glm::vec2 hintPosition{0};
    glm::vec3 hintRotation{0};
    std::shared_ptr<engine::Sprite> iconUnit;
    glm::vec2 sizeIcon{64, 64};

    bool Has(int bits) const { return (type & bits) == bits; }
};

// A set of lessons; the overlay joins several.
class TutorialDataLibrary : public engine::Asset {
    GT_TYPE(TutorialDataLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<TutorialSystemData>> data;
};
