#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CustomRenderingFixedSize;

// Chooses the fixed render size and the target frame rate from the graphics preset's
// RenderResolutionType: 2 high 720/60, 1 medium 480/30, 0 low 360/30, anything else nothing.
class RenderSetting : public engine::Component {
    GT_TYPE(RenderSetting, engine::Component)
public:
    engine::Ref<CustomRenderingFixedSize> renderFixSize;

    void Instance_OnSettingChangedEvt(int renderResolutionType);
    static bool PresetFor(int renderResolutionType, int& minSize, int& frameRate);

    // The settings manager's side, set when it wakes: the current preset's RenderResolutionType
    // (false while there is no settings manager), and the event it raises with it on every
    // preset change.
    static inline std::function<bool(int&)> CurrentRenderResolutionType;
    static inline engine::Event<int> OnRenderResolutionChanged;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ApplyAfterAFrame();
};
