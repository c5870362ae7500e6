// The world-event director's member of the frame trace:
//   "worldEvents": {"meter", "event": the running event's id or null, "blockers": queued count}
//   or null without a director.
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "game/player/FrameTrace.h"
#include "game/world/events/GameEventAuthor.h"

namespace {

engine::Value WorldEventsValue() {
    auto* author = engine::SceneSingleton<GameEventAuthor>::Instance();
    if (!author) return {};
    engine::Value v = engine::Value::MakeObject();
    v.Set("meter", author->interestingOMeter);
    v.Set("event", author->ManagedEvent() ? engine::Value(author->ManagedEventId()) : engine::Value());
    v.Set("blockers", static_cast<int64_t>(author->UnmanagedEvents().size()));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("worldEvents", WorldEventsValue), true);

}  // namespace
