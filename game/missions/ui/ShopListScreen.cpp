// The shop list shell of the story HUD and its row pool.
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/missions/ui/CreatePoolingItemController.h"
#include "game/missions/ui/ItemUI.h"
#include "game/missions/ui/ShopUIController.h"

GT_DEFINE_TYPE(CreatePoolingItemController, "CreatePoolingItemController") {
    t.Field("ItemUI", &CreatePoolingItemController::ItemUI);
}
GT_DEFINE_TYPE(ShopUIController, "ShopUIController") {
    t.Field("refrestBtn", &ShopUIController::refrestBtn)
        .Field("BuyBtn", &ShopUIController::BuyBtn)
        .Field("closeShopBtn", &ShopUIController::closeShopBtn)
        .Field("listItemShop", &ShopUIController::listItemShop)
        .Field("itemRowTemplate", &ShopUIController::itemRowTemplate)
        .Field("idItem", &ShopUIController::idItem)
        .Field("nameItem", &ShopUIController::nameItem);
}
GT_DEFINE_TYPE(ItemUI, "ItemUI") {
    t.Field("itemBtn", &ItemUI::itemBtn).Field("itemName", &ItemUI::itemName);
}

CreatePoolingItemController* CreatePoolingItemController::Instance() {
    return engine::SceneSingleton<CreatePoolingItemController>::Instance();
}

void ShopUIController::Awake() {
    // The template comes from this screen while the pool belongs to a separate scene component;
    // without that component no rows are made in advance.
    if (CreatePoolingItemController* pool = CreatePoolingItemController::Instance())
        pool->ItemUI.CreatePooling(itemRowTemplate.Get(), kPreMadeRows);
}

void ShopUIController::Start() {
    // The listeners are added in Start, which runs once. In OnEnable they would pile up with each
    // reopening, and one press would act several times.
    if (engine::Button* b = refrestBtn.Get()) b->onClick.AddListener(this, [this] { Refrest(); });
    // The event carries no item, so a listener must find out for itself what is being bought.
    if (engine::Button* b = BuyBtn.Get()) b->onClick.AddListener(this, [this] { OnBuyItem.Raise(); });
    if (engine::Button* b = closeShopBtn.Get())
        b->onClick.AddListener(this, [this] { GetGameObject().SetActive(false); });
}

// Runs each time the screen is shown again, so rows left visible by the last showing are hidden
// first.
void ShopUIController::OnEnable() { Refrest(); }

void ShopUIController::Refrest() {
    engine::GameObject* list = listItemShop.Get();
    if (!list) return;
    engine::Transform& t = list->GetTransform();
    // Rows are switched off, not destroyed, so the child count holds steady during the loop and
    // the objects remain for reuse. Every direct child is hidden, whatever it is.
    for (size_t i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject().SetActive(false);
}

void ItemUI::OnEnable() {
    if (engine::Button* b = itemBtn.Get()) {
        // Removes the listener from the previous enabling before adding a new one. Without this, a
        // row enabled three times would call Click three times for one press.
        b->onClick.RemoveListener(clickToken_);
        clickToken_ = b->onClick.AddListener(this, [this] { Click(); });
    }
}

void ItemUI::Start() {
    // A controller that is already set is kept; the world is searched only when the reference is
    // empty.
    if (!shopUIController)
        if (engine::World* w = engine::World::Current()) shopUIController = w->FindObjectOfType<ShopUIController>();
}

void ItemUI::SetItem(const std::string& idSet, const std::string& nameSet, const std::string& desSet) {
    id = idSet;
    nam = nameSet;
    des = desSet;
    // The three strings are stored even when the row has no label to show the name.
    if (engine::Text* t = itemName.Get()) t->SetText(nameSet);
}
