/*
 * Reports passages through teleport doors. Start launches a routine that waits for the
 * TeleportManager, keeps it in manager_ and subscribes. Each event then reaches TeleportCallback,
 * which logs it, maps the landmark with GetId and sends the place with the enter flag.
 */
#include "game/analytics/LogTeleportCallback.h"

#include <string>

#include "game/analytics/LogSources.h"

GT_DEFINE_TYPE(LogTeleportCallback::TeleportMapping, "LogTeleportCallback.TeleportMapping") {
    t.Field("id", &LogTeleportCallback::TeleportMapping::id).Field("mapId", &LogTeleportCallback::TeleportMapping::mapId);
}
GT_DEFINE_TYPE(LogTeleportCallback, "LogTeleportCallback") {
    t.Field("maps", &LogTeleportCallback::maps);
}

namespace {
const char* PlaceName(OnTeleportEvt::MapID id) {
    static constexpr const char* names[] = {"HIDEOUT", "NIGHT_CLUB", "GYM_CENTER", "JOB_CENTER", "BARBER_SHOP"};
    const int i = static_cast<int>(id);
    // Keeps an unknown number from reading past the names: 4 gives BARBER_SHOP, 5 or -1 gives "?".
    // The bound must grow with the list.
    return i >= 0 && i < 5 ? names[i] : "?";
}
}  // namespace

void LogTeleportCallback::Awake() {
    analytics::WarnDuplicateKeys(
        *this, maps, [](const TeleportMapping& m) { return std::to_string(static_cast<int>(m.id)); }, "maps");
}

void LogTeleportCallback::Start() {
    StartRoutine(AttachWhenReady());
}

engine::Routine LogTeleportCallback::AttachWhenReady() {
    co_await engine::WaitUntil([] { return TeleportManager::Instance() != nullptr; });
    // Kept so that OnDestroy detaches from the very manager that was hooked, and only if it still
    // exists.
    manager_ = TeleportManager::Instance();
    manager_->OnTeleportEvt.Add(this, &LogTeleportCallback::TeleportCallback);
}

void LogTeleportCallback::OnDestroy() {
    if (TeleportManager* manager = manager_.Get())
        manager->OnTeleportEvt.Remove(this, &LogTeleportCallback::TeleportCallback);
}

Activity_GameEvent_Teleport::Id LogTeleportCallback::GetId(MapID id) const {
    // A landmark without a row is recorded as HIDEOUT with no warning, so a new place needs its
    // own entry.
    for (const TeleportMapping& m : maps)
        if (m.id == id) return m.mapId;
    return Activity_GameEvent_Teleport::HIDEOUT;
}

void LogTeleportCallback::TeleportCallback(const OnTeleportEvt& evt) {
    // The log names the landmark as it came, before mapping, so it can differ from the place in
    // the record.
    GT_CLOG_DEBUG("teleport " << PlaceName(evt.id) << (evt.isEnter ? " entered" : " left"));
    // Both enums number the places alike.
    GameActivityTracker::CallEvent(
        Activity_GameEvent_Teleport{GetId(static_cast<MapID>(static_cast<int>(evt.id))), evt.isEnter});
}
