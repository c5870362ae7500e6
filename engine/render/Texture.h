#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextureFormat { RGBA32 = 4, RGB24 = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// Base of 2D textures and render textures. The backend keeps the GPU copy and refreshes it when
// Version() changes.
class Texture {
public:
    Texture() = default;
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint64_t Version() const { return version_; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

protected:
    int width_ = 0, height_ = 0;
    uint64_t version_ = 1;
};

// A texture with a CPU copy of its pixels (a CPU image): edit the pixels, then Apply to upload.
// Pixel (0, 0) is the bottom left.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat Format() const { return format_; }
    // Out-of-range coordinates clamp to the edge, as Unity's clamp mode reads them.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void SetPixel32(int x, int y, Color32 c);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // False (and nothing changes) unless the count is width*height.
    bool SetPixels32(const std::vector<Color32>& pixels);
    void Fill(const Color& c);
    // Makes the pixel edits visible to rendering.
    void Apply() { ++version_; }
    // Resizes and clears to transparent black.
    void Reinitialize(int width, int height);

    // Replaces size and pixels from PNG bytes; false (unchanged) when they do not decode.
    bool LoadImage(const std::vector<uint8_t>& png);
    std::vector<uint8_t> EncodeToPNG() const;

    // A PNG under content/ by address, loaded once and shared. A missing or broken file logs one
    // line and returns the placeholder (a magenta checker), so the miss is visible on screen.
    static std::shared_ptr<Texture2D> Load(const std::string& address);
    static std::shared_ptr<Texture2D> Placeholder();
    static std::shared_ptr<Texture2D> White();
    bool IsPlaceholder() const { return placeholder_; }

private:
    void StoreFormat(Color32& c) const;

    TextureFormat format_;
    std::vector<Color32> pixels_;
    bool placeholder_ = false;
};

// A texture cameras draw into.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits_; }
    // Samples per pixel; above 1 the GPU draws multisampled and resolves before the texture is
    // sampled or read back (capped at what the driver allows).
    int antiAliasing = 1;
    // The GPU surface is made on first use; Create only marks the texture live.
    bool Create();
    // Frees the GPU surface; drawing into it again recreates it.
    void Release();
    bool IsCreated() const { return created_; }

    // Copies the pixels into a CPU image (resized to match). False without a GPU backend that
    // can read back.
    bool ReadPixels(Texture2D& into) const;

    // A pooled texture of that size; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 24);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    // Frees the pooled textures not in use.
    static void ClearTemporaryPool();
    static size_t TemporaryPoolSize();

private:
    int depthBits_;
    bool created_ = false;
};

}  // namespace engine
