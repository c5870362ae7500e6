/*
 * Keeps texture pixels on the CPU, loads them from PNG content and manages render targets. Pixel
 * edits change only the CPU copy; the version number, raised by Apply or by a change of size,
 * tells the backend that its copy is out of date. Load shares one texture per address, and
 * RenderTexture lends out temporary targets from a pool. The backend is looked up at each use,
 * since there may be none.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The derived part is already destroyed here, so the backend can use the pointer only as a key or
// for members of Texture.
Texture::~Texture() {
    if (RenderBackend* b = detail::ActiveBackend()) b->ReleaseTexture(this);
}

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    Reinitialize(width, height);
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Color32 clear{0, 0, 0, 0};
    StoreFormat(clear);
    // RGB24 clears to opaque black, since StoreFormat has raised the alpha. Widening before the
    // multiplication keeps large sizes from overflowing int.
    pixels_.assign(static_cast<size_t>(width_) * height_, clear);
    ++version_;
}

// Run on every path that writes pixels_, which keeps the rule that an RGB24 texture has alpha 255
// throughout.
void Texture2D::StoreFormat(Color32& c) const {
    if (format_ == TextureFormat::RGB24) c.a = 255;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty texture.
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows lie one after another: (3, 2) in a texture 8 wide is element 19.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // Writes outside the texture are dropped, whereas reads clamp to the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    StoreFormat(c);
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    SetPixel32(x, y, Color32::From(c));
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = pixels;
    for (auto& p : pixels_) StoreFormat(p);
    return true;
}

void Texture2D::Fill(const Color& c) {
    Color32 v = Color32::From(c);
    StoreFormat(v);
    std::fill(pixels_.begin(), pixels_.end(), v);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& png) {
    int w = 0, h = 0;
    std::vector<Color32> px;
    // Decodes into locals, so a failure leaves size, pixels and version as they were.
    if (!DecodePng(png.data(), png.size(), w, h, px)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(px);
    for (auto& p : pixels_) StoreFormat(p);
    ++version_;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    EncodePng(width_, height_, pixels_, out, format_ == TextureFormat::RGB24 ? 3 : 4);
    return out;
}

std::shared_ptr<Texture2D> Texture2D::Placeholder() {
    // Squares are two pixels wide: (0, 0) is black, (2, 0) magenta, (2, 2) black again. One
    // instance is shared by every failed load, so an edit to it would show in all of them.
    static std::shared_ptr<Texture2D> tex = [] {
        auto t = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                t->SetPixel32(x, y,
                              ((x / 2 + y / 2) % 2) ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
        t->filterMode = FilterMode::Point;
        t->placeholder_ = true;
        t->name = "placeholder";
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static std::shared_ptr<Texture2D> tex = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->Fill(Color::White());
        t->name = "white";
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& address) {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::shared_ptr<Texture2D> result;
    std::filesystem::path path;
    std::string error;
    if (!ContentDatabase::Get().Resolve(address, path, error)) {
        GT_LOG_ERROR("texture '" << address << "': " << error << "; drawing the placeholder");
    } else {
        std::ifstream f(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto t = std::make_shared<Texture2D>(0, 0);
        if (!std::filesystem::is_regular_file(path)) {
            GT_LOG_ERROR("texture '" << address << "': file not found; drawing the placeholder");
        } else if (!t->LoadImage(bytes)) {
            GT_LOG_ERROR("texture '" << address << "': not a readable PNG; drawing the placeholder");
        } else {
            t->name = address;
            result = t;
        }
    }
    if (!result) result = Placeholder();
    // Misses are cached too, so each is logged once and a file added later is not picked up.
    // Entries are never removed, which keeps loaded textures alive until the program ends.
    cache[address] = result;
    return result;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    // The base destructor makes this call again later, so the backend may be told twice about the
    // same texture.
    if (RenderBackend* b = detail::ActiveBackend()) b->ReleaseTexture(this);
    ++version_;
}

bool RenderTexture::ReadPixels(Texture2D& into) const {
    RenderBackend* b = detail::ActiveBackend();
    if (!b) return false;
    int w = 0, h = 0;
    std::vector<Color32> px;
    if (!b->ReadPixels(this, w, h, px)) return false;
    // Sizes the image first, because SetPixels32 refuses a count that differs from the current
    // one.
    into.Reinitialize(w, h);
    into.SetPixels32(px);
    into.Apply();
    return true;
}

namespace {
// The pool holds its own reference, so a texture given back stays alive for the next request.
struct PoolEntry {
    std::shared_ptr<RenderTexture> rt;
    bool inUse = false;
};
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    for (auto& e : Pool()) {
        // Only an exact match is reused. It comes back with its earlier contents, filter and
        // antiAliasing, so the caller must set what it relies on.
        if (!e.inUse && e.rt->Width() == width && e.rt->Height() == height &&
            e.rt->DepthBits() == depthBits) {
            e.inUse = true;
            return e.rt;
        }
    }
    auto rt = std::make_shared<RenderTexture>(width, height, depthBits);
    rt->name = "temporary";
    rt->Create();
    Pool().push_back({rt, true});
    return rt;
}

// A texture that is not in the pool is ignored. The caller must stop using it after this, as the
// next GetTemporary may hand it to someone else.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    for (auto& e : Pool())
        if (e.rt == rt) e.inUse = false;
}

void RenderTexture::ClearTemporaryPool() {
    auto& pool = Pool();
    // Drops only the pool's reference; a texture still held elsewhere lives on.
    std::erase_if(pool, [](const PoolEntry& e) { return !e.inUse; });
}

size_t RenderTexture::TemporaryPoolSize() {
    return Pool().size();
}

}  // namespace engine
