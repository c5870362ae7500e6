#pragma once
#include <optional>
#include <string>

// Which item is selected or equipped in which tab; an absent id is "none".
struct ItemSelect {
    ItemSelect() = default;
    ItemSelect(std::optional<std::string> id_, std::optional<std::string> idtab_)
        : id(std::move(id_)), idtab(std::move(idtab_)) {}

    std::optional<std::string> id;
    std::optional<std::string> idtab;

    void updateidselect(std::optional<std::string> newId) { id = std::move(newId); }
    // Neither absent nor empty.
    bool HasId() const { return id && !id->empty(); }
};
