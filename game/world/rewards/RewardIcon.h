#pragma once
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

// A reward's icon by sprite address: the loaded one, else loaded now. Null (logged) when it
// does not load; null without a log for an empty address.
std::shared_ptr<engine::Sprite> LoadRewardIcon(const std::string& address);
