#include "game/minigames/MiniGameControlObject.h"

GT_DEFINE_TYPE(MiniGameControlObject, "MiniGameControlObject") {
    t.Field("controlObjects", &MiniGameControlObject::controlObjects);
}

void MiniGameControlObject::ActiveObject(const std::string& id, bool enable) {
    const MapObject* row = MapObject::Find(controlObjects, id);
    if (engine::GameObject* obj = row ? row->ObjActive.Get() : nullptr) obj->SetActive(enable);
}
