/*
 * Looks up configured objects by id and switches them on or off. The three lookups build on each
 * other: ActiveObject asks GetObjectControlByID, which asks TryGetObject.
 */
#include "game/minigames/MiniGameControlObject.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(MiniGameControlObject, "MiniGameControlObject") {
    t.Field("controlObjects", &MiniGameControlObject::controlObjects);
}

MiniGameControlObject* MiniGameControlObject::Instance() {
    return engine::SceneSingleton<MiniGameControlObject>::Instance();
}

bool MiniGameControlObject::TryGetObject(const std::string& id, engine::GameObject*& obj) const {
    const MapObject* row = MapObject::Find(controlObjects, id);
    // A row whose object is gone still returns true with a null obj, so callers must test the
    // pointer as well as the result.
    obj = row ? row->ObjActive.Get() : nullptr;
    return row != nullptr;
}

engine::GameObject* MiniGameControlObject::GetObjectControlByID(const std::string& id) const {
    engine::GameObject* obj = nullptr;
    TryGetObject(id, obj);
    return obj;
}

void MiniGameControlObject::ActiveObject(const std::string& id, bool enable) {
    if (engine::GameObject* obj = GetObjectControlByID(id)) obj->SetActive(enable);
}
