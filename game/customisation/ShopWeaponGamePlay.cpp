/*
 * Builds a fixed pool of list rows once and refills it from the caller's entries. Each row's press
 * is passed on through OnBuyAmmo with the id the row raised. Initialize has to run before
 * UpdateData, which fills only the rows that exist.
 */
#include "game/customisation/ShopWeaponGamePlay.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(ShopWeaponGamePlay, "ShopWeaponGamePlay") {
    t.Field("rowTemplate", &ShopWeaponGamePlay::rowTemplate)
        .Field("ItemHolder", &ShopWeaponGamePlay::ItemHolder)
        .Field("CloseBtn", &ShopWeaponGamePlay::CloseBtn);
}

void ShopWeaponGamePlay::Initialize() {
    // A second run would hook the close button again and add five more rows.
    if (initialized_) return;
    initialized_ = true;
    CloseBtn.ClickButton([this] { Close(); });
    InitWeapon();
}

void ShopWeaponGamePlay::InitWeapon() {
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* go = engine::Instantiate(rowTemplate, ItemHolder.Get());
        WeaponGameplayUI* row = go ? go->GetComponent<WeaponGameplayUI>() : nullptr;
        GT_CFAIL_IF(!row, "the row template '" << rowTemplate.address << "' gives no WeaponGameplayUI");
        // A row press reaches the list's buyers as they are now.
        row->OnClickBtn.Add(this, [this](const std::string& id) { OnBuyAmmo.Raise(id); });
        go->SetActive(false);
        weaponGameplays_.push_back(row);
    }
}

void ShopWeaponGamePlay::UpdateData(const std::vector<WeaponGameplayData>& rows) {
    // With three entries, rows 0 to 2 fill and 3 and 4 hide; entries beyond the last row are not
    // shown.
    for (size_t i = 0; i < weaponGameplays_.size(); ++i) {
        WeaponGameplayUI* row = weaponGameplays_[i];
        const bool shown = i < rows.size();
        row->GetGameObject().SetActive(shown);
        if (shown) row->Init(rows[i]);
    }
}
