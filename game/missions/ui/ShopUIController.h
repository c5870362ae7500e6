#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The story HUD's shop list: a shell with its buttons and an empty list; nothing fills it yet.
class ShopUIController : public engine::Component {
    GT_TYPE(ShopUIController, engine::Component)
public:
    static constexpr int kPreMadeRows = 5;

    engine::Ref<engine::Button> refrestBtn;
    engine::Ref<engine::Button> BuyBtn;
    engine::Ref<engine::Button> closeShopBtn;
    engine::Ref<engine::GameObject> listItemShop;
    engine::Ref<engine::GameObject> itemRowTemplate;
    engine::Ref<engine::Text> idItem;
    engine::Ref<engine::Text> nameItem;

    engine::Event<> OnBuyItem;

    // Hides every row.
    void Refrest();
    void CleanEventForUI() { OnBuyItem.Clear(); }
    void LoadItemPlayer(const std::string&, const std::string&, const std::string&) {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
};
