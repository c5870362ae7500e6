#include "game/ui/UICommandManager.h"

GT_DEFINE_TYPE(UICommandManager, "UICommandManager") {
    t.Field("controlUIs", &UICommandManager::controlUIs);
}

bool UICommandManager::TryGetControlUI(const std::string& func, engine::GameObject*& objControl) const {
    const MapObject* row = MapObject::Find(controlUIs, func);
    objControl = row ? row->ObjActive.Get() : nullptr;
    return row != nullptr;
}

void UICommandManager::ActiveObject(const std::string& id, bool enable) {
    engine::GameObject* obj = nullptr;
    if (TryGetControlUI(id, obj) && obj) obj->SetActive(enable);
}
