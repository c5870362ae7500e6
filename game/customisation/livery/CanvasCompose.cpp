/*
 * Produces the livery canvas as an RGB texture in one of two ways. ComposeCanvasOnCpu paints the
 * base and then the sprites pixel by pixel, without the render backend, while ReadCanvas copies a
 * render texture the backend has already drawn.
 */
#include "game/customisation/livery/CanvasCompose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

// The canvas is a square of half-width s around origin, facing along z, and size must be above 0.
// Sprites are painted in list order, so later ones cover earlier ones.
std::shared_ptr<engine::Texture2D> ComposeCanvasOnCpu(const engine::Texture2D* base,
                                                      const std::vector<const engine::SpriteRenderer*>& sprites,
                                                      const glm::vec3& origin, float s, int size) {
    auto out = std::make_shared<engine::Texture2D>(size, size, engine::TextureFormat::RGB24);
    std::vector<engine::Color32> px(static_cast<size_t>(size) * size);
    // The base scaled to the canvas (nearest texel), as the base quad shows it.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            px[static_cast<size_t>(y) * size + x] =
                base ? base->GetPixel32(x * base->Width() / size, y * base->Height() / size)
                     : engine::Color32{255, 255, 255, 255};
    for (const engine::SpriteRenderer* r : sprites) {
        const engine::render_sprite::Sprite* sprite = r ? r->sprite.get() : nullptr;
        if (!sprite || !sprite->texture || !r->GetGameObject().ActiveInHierarchy()) continue;
        // Inverted once per sprite, so each canvas pixel can be taken back into the sprite's own
        // space.
        const glm::mat4 toSprite = glm::inverse(r->GetTransform().LocalToWorld());
        const glm::vec2 sz = sprite->Size();
        // The sprite's lower corner in local units: a pivot of 0.5 and a size of 2 give -1, so the
        // sprite spans -1 to 1.
        const glm::vec2 lo = -sprite->pivot * sz;
        const glm::vec4 rect = sprite->PixelRect();
        const engine::Color tint = r->color;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres. With size 4 and s 1, x = 0 lands at 0.5 / 4 * 2 - 1 =
                // -0.75 and x = 3 at 0.75.
                const glm::vec3 world =
                    origin + glm::vec3((x + 0.5f) / size * 2 * s - s, (y + 0.5f) / size * 2 * s - s, 0);
                const glm::vec4 local = toSprite * glm::vec4(world, 1);
                const float fu = (local.x - lo.x) / sz.x, fv = (local.y - lo.y) / sz.y;
                // Written as a negated test so that NaN, as from 0 / 0 with a zero-sized sprite,
                // is skipped too.
                if (!(fu >= 0 && fu < 1 && fv >= 0 && fv < 1)) continue;
                const engine::Color t = sprite->texture->GetPixel(static_cast<int>(rect.x + fu * rect.z),
                                                                  static_cast<int>(rect.y + fv * rect.w));
                const float a = t.a * tint.a;
                engine::Color32& d = px[static_cast<size_t>(y) * size + x];
                auto mix = [a](uint8_t dst, float src) {
                    // Blends by the combined alpha and rounds: white at alpha 0.5 over black gives
                    // 127.5, stored as 128.
                    return static_cast<uint8_t>(
                        std::lround(std::clamp(src * a + dst / 255.0f * (1 - a), 0.0f, 1.0f) * 255));
                };
                d = {mix(d.r, t.r * tint.r), mix(d.g, t.g * tint.g), mix(d.b, t.b * tint.b), 255};
            }
    }
    out->SetPixels32(px);
    out->Apply();
    return out;
}

// Gives null without a working backend or canvas, or when the read fails, so callers must check
// the result. The pixels are copied into a second texture to get the same RGB24 format as the CPU
// path.
std::shared_ptr<engine::Texture2D> ReadCanvas(engine::RenderTexture* canvas) {
    engine::RenderBackend* backend = engine::detail::ActiveBackend();
    if (!backend || backend->IsNull() || !canvas) return nullptr;
    engine::Texture2D read(canvas->Width(), canvas->Height());
    if (!canvas->ReadPixels(read)) return nullptr;
    auto rgb = std::make_shared<engine::Texture2D>(read.Width(), read.Height(), engine::TextureFormat::RGB24);
    rgb->SetPixels32(read.GetPixels32());
    rgb->Apply();
    return rgb;
}
