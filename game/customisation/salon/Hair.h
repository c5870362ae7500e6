#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// One priced colour of a salon style.
struct HairColorItem {
    HairColorItem(std::string id, std::shared_ptr<engine::Sprite> color, float price)
        : id(std::move(id)), color(std::move(color)), price(price) {}
    std::string id;
    std::shared_ptr<engine::Sprite> color;
    float price = 0;
};

// One style of the salon's catalogue; the screen shares these very records with the controller.
struct Hair {
    std::string id;
    bool isBought = false;  // the hair worn now
    std::shared_ptr<HairColorItem> defaultHairColor;
    std::vector<std::shared_ptr<HairColorItem>> hairColor;
    int price = 0;
    std::shared_ptr<engine::Sprite> icon;
};
