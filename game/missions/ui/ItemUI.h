#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ShopUIController;
namespace engine {
class Button;
class Text;
}  // namespace engine

// One row of the shop list.
class ItemUI : public engine::Component {
    GT_TYPE(ItemUI, engine::Component)
public:
    engine::Ref<ShopUIController> shopUIController;
    engine::Ref<engine::Button> itemBtn;
    engine::Ref<engine::Text> itemName;
    std::string id, nam, des;

    void SetItem(const std::string& idSet, const std::string& nameSet, const std::string& desSet);
    // A shop row does nothing when tapped yet.
    void Click() {}

protected:
    void OnEnable() override;
    void Start() override;

private:
    uint64_t clickToken_ = 0;
};
