/*
 * Wraps a shared item type so that tabs can read its id, icon, name and group without testing for
 * null.
 */
#pragma once
#include <memory>
#include <string>

#include "game/framework/items/ItemData.h"

// One tab of a shop screen: an item type.
class TabUIData {
public:
    TabUIData() = default;
    explicit TabUIData(std::shared_ptr<TypeData> type) : _data(std::move(type)) {}

    // May be null, as after default construction; each getter then returns an empty string.
    std::shared_ptr<TypeData> _data;

    std::string Id() const { return _data ? _data->Id : std::string(); }
    std::string Icon() const { return _data ? _data->Icon : std::string(); }
    std::string tabName() const { return _data ? _data->Name : std::string(); }
    std::string GroupId() const { return _data ? _data->GroupId() : std::string(); }
};
