// The sudden events' member of the frame trace:
//   "suddenEvents": {"event": the running event's id or null, "objects": placed objects still
//   tracked, "warning": the warning banner shown}, or null without the managers.
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "game/player/FrameTrace.h"
#include "game/world/events/SuddenEventManager.h"
#include "game/world/events/SuddenObjectManager.h"
#include "game/world/events/UISuddentEventImplementation.h"

namespace {

engine::Value SuddenEventsValue() {
    auto* events = engine::SceneSingleton<SuddenEventManager>::Instance();
    auto* objects = engine::SceneSingleton<SuddenObjectManager>::Instance();
    if (!events || !objects) return {};
    engine::Value v = engine::Value::MakeObject();
    const std::string running = events->RunningEventId();
    v.Set("event", running.empty() ? engine::Value() : engine::Value(running));
    v.Set("objects", static_cast<int64_t>(objects->TrackedObjects()));
    const auto* ui = engine::SceneSingleton<UISuddentEventImplementation>::Instance();
    const engine::GameObject* banner = ui ? ui->popupWarning.Get() : nullptr;
    v.Set("warning", banner && banner->ActiveInHierarchy());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("suddenEvents", SuddenEventsValue), true);

}  // namespace
