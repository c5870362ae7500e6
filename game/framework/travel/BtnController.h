/*
 * Pairs a button with its label, so that PoolingBtnController can copy the pair per taxi point.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// One destination button of the taxi list.
class BtnController : public engine::Component {
    GT_TYPE(BtnController, engine::Component)
public:
    engine::Ref<engine::Button> locationUIPools;
    engine::Ref<engine::Text> name;

    // Null when no button is set, so callers check before adding listeners.
    engine::Button* GetBtn() const { return locationUIPools.Get(); }
    void SetName(const std::string& label);
};
