/*
 * Applies a resolution preset once, a frame after start, and again on each change event. Both
 * paths end in Instance_OnSettingChangedEvt, which looks the type up in PresetFor and passes the
 * numbers to the CustomRenderingFixedSize on the same object, if there is one, and to the engine's
 * frame rate.
 */
#include "game/render_tools/RenderSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/render_tools/CustomRenderingFixedSize.h"

GT_DEFINE_TYPE(RenderSetting, "RenderSetting") {}

bool RenderSetting::PresetFor(int type, int& minSize, int& frameRate) {
    switch (type) {
        case 2:
            minSize = 720, frameRate = 60;
            return true;
        case 1:
            minSize = 480, frameRate = 30;
            return true;
        case 0:
            minSize = 360, frameRate = 30;
            return true;
        default:
            return false;
    }
}

void RenderSetting::Start() {
    StartRoutine(ApplyAfterAFrame());
}

void RenderSetting::OnDestroy() {
    // The event is static and outlives this component, so the handler has to come off here.
    OnRenderResolutionChanged.Remove(this, &RenderSetting::Instance_OnSettingChangedEvt);
}

engine::Routine RenderSetting::ApplyAfterAFrame() {
    co_await engine::WaitForFrame();
    renderFixSize = engine::Ref<CustomRenderingFixedSize>(GetComponent<CustomRenderingFixedSize>());
    int type = 0;
    // An unset function or a false result applies nothing now; the subscription below still picks
    // up later changes.
    if (CurrentRenderResolutionType && CurrentRenderResolutionType(type)) Instance_OnSettingChangedEvt(type);
    OnRenderResolutionChanged.Add(this, &RenderSetting::Instance_OnSettingChangedEvt);
}

void RenderSetting::Instance_OnSettingChangedEvt(int renderResolutionType) {
    int minSize = 0, frameRate = 0;
    if (!PresetFor(renderResolutionType, minSize, frameRate)) return;
    if (CustomRenderingFixedSize* fixed = renderFixSize.Get()) fixed->SetTargetMinSize(minSize);
    engine::Time::SetTargetFrameRate(frameRate);
}
