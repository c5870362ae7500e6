#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/SettingComponent.h"

// The settings table: rows copied from a sample row, with save and exit.
class TableSetting : public engine::Component {
    GT_TYPE(TableSetting, engine::Component)
public:
    engine::Ref<SettingComponent> settingComponentSample;
    ButtonUI BtnExit;
    ButtonUI BtnSave;
    engine::Ref<engine::Transform> SettingPanel;
    std::vector<SettingComponentData> datas;
    std::vector<engine::Ref<SettingComponent>> ListSettingComponentDatas;
    // (row, selection) from any row's arrows.
    engine::Event<int, int> OnUpdateDataEvt;
    engine::Event<> OnSaveEvt;
    engine::Event<> OnCloseEvt;

    void ExitEvt();
    void SaveEvt();
    void CreateUI();
    // Row k takes index[k], shown without row events; entries past the last row are ignored.
    void SetOptionSetting(const std::vector<int>& index);
    void Initialize(std::vector<SettingComponentData> rows);
    void SetOnlyElement(int row, int selection);
    SettingComponent* Row(size_t row) const;

protected:
    void Start() override;
};
