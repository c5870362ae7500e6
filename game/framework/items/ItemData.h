#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

// The item catalogue's data assets. Ids are compared exactly; addressable references are the
// referenced asset's address.

class CurrencyData : public engine::Asset {
    GT_TYPE(CurrencyData, engine::Asset)
public:
    std::string CurrencyId;
    std::string IconRef;
};

// A family of item types ("Vehicle" gives its items a car record in the profile).
class GroupData : public engine::Asset {
    GT_TYPE(GroupData, engine::Asset)
public:
    std::string ID;
    std::string NameGroup;
};

class TypeData : public engine::Asset {
    GT_TYPE(TypeData, engine::Asset)
public:
    enum class ItemType : int {
        PANT = 0,
        SHIRT = 1,
        SHOES = 2,
        OUTFIT = 3,
        FIREARMS = 4,
        MELEE = 5,
        HAIR = 6,
        VEHICLE = 7,
        VEHICLE_COLOR = 8,
        VEHICLE_SKIN = 9,
        WHEEL = 10
    };
    ItemType Type = ItemType::PANT;
    std::shared_ptr<::GroupData> GroupData;
    std::string Id;
    std::string Name;
    std::string Icon;

    // The group's ID, or "" without a group.
    const std::string& GroupId() const;
};

// Base of every item.
class ItemData : public engine::Asset {
    GT_TYPE(ItemData, engine::Asset)
public:
    std::shared_ptr<::TypeData> TypeData;
    std::string ItemId;
    std::string ItemName;
    std::string AssetRef;
    std::string IconRef;

    virtual void UpdateData(const std::string& newid, const std::string& newName);
    virtual void CreateData(const std::string& newid, const std::string& newName,
                            std::shared_ptr<::TypeData> type);

    // The type's Id, or "" without a type.
    const std::string& TypeId() const;
    // The type's group ID, or "".
    const std::string& GroupId() const;
};

class ClothesItemData : public ItemData {
    GT_TYPE(ClothesItemData, ItemData)
public:
    std::string material;
};

struct HairColor {
    GT_RECORD(HairColor)
public:
    std::string Id;
    std::string IconRef;
    glm::vec3 ColorValue{0};
    float price = 0;
};

class HairItemData : public ClothesItemData {
    GT_TYPE(HairItemData, ClothesItemData)
public:
    // The first is the default.
    std::vector<HairColor> hairsColor;

    const HairColor* GetColorByIdHairColor(const std::string& id) const;
};

// A two-colour decal colouring.
class ColorDecalData : public ItemData {
    GT_TYPE(ColorDecalData, ItemData)
public:
    engine::Color ColorFirst{1, 1, 1, 1};
    engine::Color ColorSecond{1, 1, 1, 1};
    std::string IconFirstRef;
    std::string IconSecondRef;
};

class DecalData : public ItemData {
    GT_TYPE(DecalData, ItemData)
public:
    // The type under which the decal's colouring is stored on a car.
    std::shared_ptr<::TypeData> typeDecal;
    std::vector<std::shared_ptr<ColorDecalData>> colorDecals;
};

class TyreItemData : public ItemData {
    GT_TYPE(TyreItemData, ItemData)
};

class VehicleItemData : public ItemData {
    GT_TYPE(VehicleItemData, ItemData)
public:
    std::string AssetGarage;
    std::string CarMaterial;
    std::string DefaultTexture;
    // The parts offered for this vehicle; the "Decal" one is a DecalData.
    std::vector<std::shared_ptr<ItemData>> VehicleParts;
    // The parts it comes with.
    std::vector<std::shared_ptr<ItemData>> DefaultParts;
};
