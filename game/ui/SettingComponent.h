#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonUI.h"

// What one settings row shows.
struct SettingComponentData {
    std::string title;
    std::vector<std::string> elements;

    SettingComponentData() = default;
    SettingComponentData(std::string titleData, std::vector<std::string> elementsData)
        : title(std::move(titleData)), elements(std::move(elementsData)) {}
};

// One settings row: a title with previous and next arrows around the selected value.
class SettingComponent : public engine::Component {
    GT_TYPE(SettingComponent, engine::Component)
public:
    engine::Ref<engine::Text> title;
    ButtonUI BtnPrevious;
    ButtonUI BtnNext;
    engine::Ref<engine::Text> textSelect;
    SettingComponentData data;
    int index = 0;
    int CountSelect = 0;
    // (row, selection) after an arrow press.
    engine::Event<int, int> OnUpdateUIEvt;

    void Initialize(const SettingComponentData& rowData, int indexdata, std::function<void(int, int)> callback);
    void NextEvt();
    void PreviousEvt();
    // Clamps the selection into the row and shows it; an arrow with nowhere to go hides.
    void ShowUI();
    void SetSelect(int select);
    void CreateUI();

protected:
    void Start() override;
};
