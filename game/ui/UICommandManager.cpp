/*
 * Looks ids up in the controlUIs rows to switch the matching object on or off, and checks those
 * rows once for repeats in Awake.
 */
#include "game/ui/UICommandManager.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(UICommandManager, "UICommandManager") {
    t.Field("controlUIs", &UICommandManager::controlUIs);
}

// True means only that a row exists; its object may be unset, so callers must still test
// objControl for null.
bool UICommandManager::TryGetControlUI(const std::string& func, engine::GameObject*& objControl) const {
    const MapObject* row = MapObject::Find(controlUIs, func);
    objControl = row ? row->ObjActive.Get() : nullptr;
    return row != nullptr;
}

void UICommandManager::ActiveObject(const std::string& id, bool enable) {
    engine::GameObject* obj = nullptr;
    if (TryGetControlUI(id, obj) && obj) obj->SetActive(enable);
}

void UICommandManager::Awake() {
    // Stops at the first earlier match: ids A, B, A, A warn for rows 2 and 3, both naming row 0.
    for (size_t i = 0; i < controlUIs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (controlUIs[j].id == controlUIs[i].id) {
                GT_CLOG_WARNING("controlUIs[" << i << "] repeats the id '"
                                                               << controlUIs[i].id << "' of controlUIs[" << j
                                                               << "]; the first wins");
                break;
            }
}
