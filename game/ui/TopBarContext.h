#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/ui/TopBar.h"

// Binds a top bar's coins to the saved profile; its add button grants 500.
class TopBarContext : public engine::Component {
    GT_TYPE(TopBarContext, engine::Component)
public:
    engine::Ref<TopBar> topBar;

    void Initialize();
    void UpdateCurrency();
    void AddCurrencyEvt(const std::string& id);

protected:
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    bool initialized_ = false;
};
