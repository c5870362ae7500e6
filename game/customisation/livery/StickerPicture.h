#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

// Decal icons are UI sprite assets: the car-part screen's cells show them and the sticker
// painter and the livery tool stamp their pictures.
namespace sticker_picture {
// The sprite asset at address; null (logged) when it is missing or not a sprite.
std::shared_ptr<engine::Sprite> LoadIcon(const std::string& address);
// The pixels the sprite shows, as an image of its rect; null (logged) without a readable picture.
std::shared_ptr<engine::Texture2D> Picture(const engine::Sprite& sprite);
}  // namespace sticker_picture
