#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

// The SpecialNpcDemo boot scene's helper: once the gameplay scene has its player, it places the
// special NPC templates in a ring round him (the parked car by the spawn is the one to ram with).
class SpecialNpcDemo : public engine::Component {
    GT_TYPE(SpecialNpcDemo, engine::Component)
public:
    std::string scene = "City";
    std::vector<engine::TemplateRef> templates;
    float distance = 15;

    const std::vector<engine::Ref<engine::GameObject>>& Placed() const { return placed_; }

protected:
    void Update() override;

private:
    std::vector<engine::Ref<engine::GameObject>> placed_;
    bool done_ = false;
};
