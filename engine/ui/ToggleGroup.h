#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, exactly one (once it has any).
class ToggleGroup : public UIBehaviour {
    GT_TYPE(ToggleGroup, UIBehaviour)
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns the others off (notifying them).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Only with allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and the group does not allow that; keeps one on.
    void EnsureValidState();
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
