/*
 * Loads decal icons and extracts the pixels they show. LoadIcon resolves an address to a sprite,
 * and Picture takes such a sprite and returns either its whole texture or a copy of its rectangle.
 * Both report failure by logging and returning null, so callers must check the result.
 */
#include "game/customisation/livery/StickerPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

namespace sticker_picture {

std::shared_ptr<engine::Sprite> LoadIcon(const std::string& address) {
    std::string error;
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
        engine::ContentDatabase::Get().LoadAsset(address, engine::Sprite::StaticType(), error));
    if (!sprite) GT_LOG_ERROR("livery: the decal icon '" << address << "' does not load (" << error << ")");
    return sprite;
}

std::shared_ptr<engine::Texture2D> Picture(const engine::Sprite& sprite) {
    auto tex = std::dynamic_pointer_cast<engine::Texture2D>(sprite.GetTexture());
    if (!tex || tex->IsPlaceholder()) {
        GT_LOG_ERROR("livery: the decal icon '" << sprite.textureAddress << "' has no picture");
        return nullptr;
    }
    const glm::vec4 r = sprite.PixelRect();
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    // The rectangle is cut to the texture: a cell 64 wide starting at x 480 in a 512 wide sheet
    // gives w = 32.
    const int w = std::min(tex->Width() - x0, static_cast<int>(r.z)), h = std::min(tex->Height() - y0, static_cast<int>(r.w));
    // A sprite that covers its whole texture returns that shared texture itself, so writing to the
    // result would change the asset.
    if (x0 == 0 && y0 == 0 && w == tex->Width() && h == tex->Height()) return tex;
    if (w <= 0 || h <= 0) {
        GT_LOG_ERROR("livery: the decal icon '" << sprite.textureAddress << "' has an empty rect");
        return nullptr;
    }
    // A sheet cell: copy the cell so the cursor draws only it.
    auto cell = std::make_shared<engine::Texture2D>(w, h);
    cell->name = tex->name;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cell->SetPixel(x, y, tex->GetPixel(x0 + x, y0 + y));
    cell->Apply();
    return cell;
}

}  // namespace sticker_picture
