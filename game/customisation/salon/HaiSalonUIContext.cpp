/*
 * Links the salon screen to the shop, the profile and the model in the chair. Init must come
 * first: it subscribes to the screen's events, turns shop offers into shared Hair records and
 * hands them to the screen. InHairSalon then stores the model and opens the screen for a visit,
 * during which style and colour clicks are previewed on that model. A purchase goes through
 * ProgressManager, and only on success is the screen told through BuyHairCallback. Leaving puts
 * the profile's hair back on the model and lets go of it.
 */
#include "game/customisation/salon/HaiSalonUIContext.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/salon/HairSalonUI.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(HaiSalonUIContext, "HaiSalonUIContext") {
    t.Field("hairSalonUI", &HaiSalonUIContext::hairSalonUI).Field("hairData", &HaiSalonUIContext::hairData);
}

namespace {
// An empty address means no picture and is not looked up.
std::shared_ptr<engine::Sprite> Icon(const std::string& address) {
    if (address.empty()) return nullptr;
    return engine::ContentDatabase::Get().LoadAsset<engine::Sprite>(address);
}

std::shared_ptr<HairColorItem> Wrap(const HairColor& c) {
    return std::make_shared<HairColorItem>(c.Id, Icon(c.IconRef), c.price);
}
}  // namespace

void HaiSalonUIContext::Init() {
    // A second call would subscribe every handler twice and append the catalogue again.
    if (initialised_) return;
    initialised_ = true;
    HairSalonUI* ui = hairSalonUI.Get();
    GT_CFAIL_IF(!ui, "no salon screen");
    ui->OnOutHairSalon.Add(this, &HaiSalonUIContext::OutHairSalonCallback);
    ui->OnClickItem.Add(this, &HaiSalonUIContext::ClickHairItemEvt);
    ui->OnClickColor.Add(this, &HaiSalonUIContext::ClickColorEvt);
    ui->OnBuyItem.Add(this, &HaiSalonUIContext::BuyHairEvt);
    BuyHairCallback.Add(ui, &HairSalonUI::BuyHairCallbackEvt);
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Add(this, &HaiSalonUIContext::UpdateCurrency);
    ui->OnAddCurrency.Add(this, &HaiSalonUIContext::AddCurrencyEvt);
    UpdateCurrency();

    ShopItemManager* shop = ShopItemManager::Instance();
    ProgressManager* progress = ProgressManager::Instance();
    if (!shop || !progress || !hairData) {  // a city loaded without the boot scene's managers
        GT_CLOG_WARNING("no shop library, profile or hair type; the salon sells nothing");
        // The screen is still set up, with no styles, so its leave button works in a salon that
        // sells nothing.
        ui->Init({});
        return;
    }
    const HairCustomize& worn = progress->CurrentProfile().hairCustomize;
    for (const auto& offer : shop->GetShopItemByType(hairData->Id)) {
        auto* item = offer ? dynamic_cast<HairItemData*>(offer->ItemData.get()) : nullptr;
        if (!item) continue;
        // A hair without colours must be dropped here, since front() below is undefined on an
        // empty list.
        if (item->hairsColor.empty()) {
            GT_CLOG_WARNING("hair '" << item->ItemId << "' has no colours; not sold");
            continue;
        }
        auto hair = std::make_shared<Hair>();
        hair->id = item->ItemId;
        for (const HairColor& c : item->hairsColor) hair->hairColor.push_back(Wrap(c));
        hair->defaultHairColor = hair->hairColor.front();
        if (item->ItemId == worn.Id) {
            // A saved colour the hair lacks leaves its first one, not marked worn.
            if (const HairColor* saved = item->GetColorByIdHairColor(worn.idColorHair)) {
                // Only a hair whose saved colour is found counts as worn, because the screen takes
                // the defaultHairColor of a worn hair as the worn colour. With colours a, b and c
                // and b saved, the default moves from a to b.
                hair->isBought = true;
                for (auto& c : hair->hairColor)
                    if (c->id == saved->Id) hair->defaultHairColor = c;
            } else {
                GT_CLOG_WARNING("the saved hair colour '" << worn.idColorHair << "' is not one of '" << item->ItemId
                                                          << "'; showing its first colour");
            }
        }
        // The first option alone sets the base price, and the colour's own price is added on the
        // screen; no options means 0.
        hair->price = offer->Options.empty() ? 0 : offer->Options.front().Quantity;
        hair->icon = Icon(item->IconRef);
        catalogue_.push_back(std::move(hair));
    }
    ui->Init(catalogue_);
}

void HaiSalonUIContext::OnDestroy() {
    // These events belong to other objects, which would go on calling this one after it is gone.
    if (HairSalonUI* ui = hairSalonUI.Get()) {
        ui->OnOutHairSalon.RemoveAll(this);
        ui->OnClickItem.RemoveAll(this);
        ui->OnClickColor.RemoveAll(this);
        ui->OnBuyItem.RemoveAll(this);
        ui->OnAddCurrency.RemoveAll(this);
    }
    if (ProgressManager* progress = ProgressManager::Instance()) progress->OnUpdateCurrency.RemoveAll(this);
}

void HaiSalonUIContext::InHairSalon(CharacterCustomize* model) {
    customize = model;
    if (HairSalonUI* ui = hairSalonUI.Get()) ui->ShowTalbe();
}

void HaiSalonUIContext::UpdateCurrency() {
    HairSalonUI* ui = hairSalonUI.Get();
    ProgressManager* progress = ProgressManager::Instance();
    if (!ui || !progress) return;
    const PlayerCurrency* coins = progress->CurrentProfile().GetCurrency("COIN_TYPE");
    // A profile with no entry for this currency shows 0.
    ui->coinUI.ShowCount(coins ? coins->Ammount : 0);
}

void HaiSalonUIContext::OutHairSalonCallback() {
    OnOutHairSalon.Raise();
    ProgressManager* progress = ProgressManager::Instance();
    if (CharacterCustomize* model = customize.Get(); model && progress && hairData) {
        // A profile without an entry of the hair type still has its hair record.
        PlayerProfile& profile = progress->CurrentProfile();
        const PlayerCustomize* worn = profile.GetPlayerCustomize(hairData->Id);
        // The entry's id wins when set, otherwise the hair record's; with both empty the model
        // keeps its present look.
        const std::string id = worn && !worn->Id.empty() ? worn->Id : profile.hairCustomize.Id;
        if (!id.empty()) model->UpdateGraphic(id);
    }
    // After this, clicks reach no model until the next InHairSalon.
    customize = nullptr;
}

void HaiSalonUIContext::ClickHairItemEvt(const std::string& hairId) {
    if (CharacterCustomize* model = customize.Get()) model->UpdateGraphic(hairId);
}

void HaiSalonUIContext::ClickColorEvt(const std::string& hairId, const std::shared_ptr<HairColorItem>& color) {
    currentColorPicked_ = color;
    if (CharacterCustomize* model = customize.Get(); model && color) model->UpdateColor(hairId, color->id);
}

void HaiSalonUIContext::BuyHairEvt(float price, const std::string& hairId, const std::string& colorId) {
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return;
    // Balance check, debit, hair and colour in one write: a kill never keeps half a purchase.
    if (!progress->PurchaseHair(hairId, colorId, price)) return;
    // The last previewed colour is only a fallback; a matching record in the catalogue replaces
    // it, so the screen gets the very object it already lists.
    std::shared_ptr<HairColorItem> bought = currentColorPicked_;
    for (const auto& hair : catalogue_)
        if (hair->id == hairId)
            for (const auto& c : hair->hairColor)
                if (c->id == colorId) bought = c;
    // The screen marks the new worn hair before listeners of OnEquipItem hear of it.
    BuyHairCallback.Raise(bought);
    OnEquipItem.Raise(hairId);
    OnEquipItem.Raise(colorId);
}

void HaiSalonUIContext::AddCurrencyEvt(const std::string& currencyId) {
    if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCurrency(currencyId, 500);
}
