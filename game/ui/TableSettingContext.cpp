#include "game/ui/TableSettingContext.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(TableSettingContext, "TableSettingContext") {}

void TableSettingContext::OpenSetting() {
    GetGameObject().SetActive(true);
    OnSettingOpenEvt.Raise(true);
}

void TableSettingContext::CloseSetting() {
    GetGameObject().SetActive(false);
    OnSettingOpenEvt.Raise(false);
}
