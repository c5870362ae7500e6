/*
 * Lists the named fields of the catalogue assets and holds their small accessors. An item points
 * to a type and a type to a group, so an item's group id is two hops away. Either link may be
 * null, and the id getters then return a reference to one shared empty string. UpdateData and
 * CreateData set an item's identity from code.
 */
#include "game/framework/items/ItemData.h"

namespace {
// Static storage lets the id getters return this by reference. A literal "" in its place would
// make their conditionals build a temporary, and the returned reference would dangle.
const std::string kEmpty;
}

GT_DEFINE_TYPE(CurrencyData, "CurrencyData") {
    t.Field("CurrencyId", &CurrencyData::CurrencyId).Field("IconRef", &CurrencyData::IconRef);
}

GT_DEFINE_TYPE(GroupData, "GroupData") {
    t.Field("ID", &GroupData::ID).Field("NameGroup", &GroupData::NameGroup);
}

GT_DEFINE_TYPE(TypeData, "TypeData") {
    t.Field("Type", &TypeData::Type)
        .Field("GroupData", &TypeData::GroupData)
        .Field("Id", &TypeData::Id)
        .Field("Name", &TypeData::Name)
        .Field("Icon", &TypeData::Icon);
}

const std::string& TypeData::GroupId() const {
    return GroupData ? GroupData->ID : kEmpty;
}

GT_DEFINE_TYPE(ItemData, "ItemData") {
    t.Field("TypeData", &ItemData::TypeData)
        .Field("ItemId", &ItemData::ItemId)
        .Field("ItemName", &ItemData::ItemName)
        .Field("AssetRef", &ItemData::AssetRef)
        .Field("IconRef", &ItemData::IconRef);
}

// Changes the identity only; the type and the asset and icon references stay as they were.
void ItemData::UpdateData(const std::string& newid, const std::string& newName) {
    ItemId = newid;
    ItemName = newName;
}

// Sets identity and type together, replacing any earlier type, even with null. AssetRef and
// IconRef are not touched.
void ItemData::CreateData(const std::string& newid, const std::string& newName,
                          std::shared_ptr<::TypeData> type) {
    ItemId = newid;
    ItemName = newName;
    TypeData = std::move(type);
}

const std::string& ItemData::TypeId() const {
    return TypeData ? TypeData->Id : kEmpty;
}
// Delegates the second hop to TypeData::GroupId, so a missing type and a type without a group give
// the same empty result.
const std::string& ItemData::GroupId() const {
    return TypeData ? TypeData->GroupId() : kEmpty;
}

GT_DEFINE_TYPE(ClothesItemData, "ClothesItemData") {
    t.Field("material", &ClothesItemData::material);
}

GT_DEFINE_TYPE(HairColor, "HairColor") {
    t.Field("Id", &HairColor::Id)
        .Field("IconRef", &HairColor::IconRef)
        .Field("ColorValue", &HairColor::ColorValue)
        .Field("price", &HairColor::price);
}

GT_DEFINE_TYPE(HairItemData, "HairItemData") {
    t.Field("hairsColor", &HairItemData::hairsColor);
}

// Duplicate ids yield the earliest colour, and an unknown id yields null. The result points into
// hairsColor, so resizing that vector invalidates it.
const HairColor* HairItemData::GetColorByIdHairColor(const std::string& id) const {
    for (const auto& c : hairsColor)
        if (c.Id == id) return &c;
    return nullptr;
}

GT_DEFINE_TYPE(ColorDecalData, "ColorDecalData") {
    t.Field("ColorFirst", &ColorDecalData::ColorFirst)
        .Field("ColorSecond", &ColorDecalData::ColorSecond)
        .Field("IconFirstRef", &ColorDecalData::IconFirstRef)
        .Field("IconSecondRef", &ColorDecalData::IconSecondRef);
}

GT_DEFINE_TYPE(DecalData, "DecalData") {
    t.Field("typeDecal", &DecalData::typeDecal).Field("colorDecals", &DecalData::colorDecals);
}

GT_DEFINE_TYPE(TyreItemData, "TyreItemData") {}

GT_DEFINE_TYPE(VehicleItemData, "VehicleItemData") {
    t.Field("AssetGarage", &VehicleItemData::AssetGarage)
        .Field("CarMaterial", &VehicleItemData::CarMaterial)
        .Field("DefaultTexture", &VehicleItemData::DefaultTexture)
        .Field("VehicleParts", &VehicleItemData::VehicleParts)
        .Field("DefaultParts", &VehicleItemData::DefaultParts);
}
