/*
 * Projects a sticker sprite onto the garage car through its texture coordinates. A ray from the
 * screen point _currentpos hits the body's mesh collider, and the UV found there becomes the
 * cursor's place in front of the canvas camera, whose render target the body shows as its texture.
 * Initialize builds that target, and LoadBaseMaterial then binds the current car's file and loads
 * its livery. Update re-places the cursor, while Save flattens livery and sticker into one image
 * that becomes both the new livery_ and the file's content. An empty path_ means no car is bound,
 * and saving is refused.
 */
#include "game/customisation/livery/CarTexturePainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/VehicleCustomize.h"
#include "game/customisation/livery/LiveryFile.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"

// canvasTexture, canvasMaterial and _currentpos are not registered as fields, because Initialize
// and LoadCarMaterial fill them at run time.
GT_DEFINE_TYPE(CarTexturePainter, "CarTexturePainter") {
    t.Field("brushCursor", &CarTexturePainter::brushCursor)
        .Field("brushContainer", &CarTexturePainter::brushContainer)
        .Field("sceneCamera", &CarTexturePainter::sceneCamera)
        .Field("canvasCamera", &CarTexturePainter::canvasCamera)
        .Field("baseMaterial", &CarTexturePainter::baseMaterial)
        .Field("_sheerX", &CarTexturePainter::_sheerX)
        .Field("_sheerY", &CarTexturePainter::_sheerY)
        .Field("_defaultColor", &CarTexturePainter::_defaultColor)
        .Field("img", &CarTexturePainter::img);
}

namespace {
const char* kMissingFile = "File or path does not exist : ";

// Gives an empty id without a progress manager or a current vehicle. BindCurrentCar then refuses
// it, since an empty id is not a valid file name.
std::string CurrentCarId() {
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return {};
    return progress->GetCurrentVehicleId().value_or(std::string());
}
}  // namespace

bool CarTexturePainter::Initialize() {
    _currentpos = glm::vec3(engine::Screen::Width() / 2, engine::Screen::Height() / 2, 0);
    if (engine::SpriteRenderer* cursor = brushCursor.Get()) cursor->color = engine::Color(1, 1, 1, 0.5f);
    // Created once and kept, so a repeated call leaves the camera, the preview and the car sharing
    // the same target.
    if (!canvasTexture) {
        canvasTexture = std::make_shared<engine::RenderTexture>(kCanvasSize, kCanvasSize, 0);
        canvasTexture->name = "LiveryCanvas";
        canvasTexture->Create();
    }
    // Set before the material check, so a call that returns false still counts as done and
    // LoadBaseMaterial does not run it again.
    initialized_ = true;
    Invoke("Wait", 1.0f, [this] { Wait(); });
    LoadCarMaterial();
    GT_CFAIL_IF_V(!canvasMaterial, false, "the current car has no body material; stickers cannot show on it");
    canvasMaterial->SetMainTexture(canvasTexture);
    if (engine::Camera* cam = canvasCamera.Get()) cam->targetTexture = canvasTexture;
    if (engine::RawImage* preview = img.Get()) preview->texture = canvasTexture;
    return true;
}

// Hands out the cursor's own game object, which UpdateBrushCursor switches on and off with the hit
// test.
engine::GameObject* CarTexturePainter::CursorObject() const {
    return brushCursor ? &brushCursor->GetGameObject() : nullptr;
}

bool CarTexturePainter::HasDecal() const { return brushCursor && brushCursor->sprite; }

// Runs one second after Initialize. Without a main camera by then, the camera already in
// sceneCamera stays.
void CarTexturePainter::Wait() {
    if (engine::Camera* main = engine::Camera::Main()) sceneCamera = main;
}

void CarTexturePainter::LoadCarMaterial() {
    // Cleared first, so a failed lookup or load leaves null rather than the previous car's
    // material.
    canvasMaterial = nullptr;
    ShopItemManager* shop = ShopItemManager::Instance();
    auto* car = shop ? dynamic_cast<VehicleItemData*>(shop->GetItem(CurrentCarId())) : nullptr;
    GT_CFAIL_IF(!car, "no vehicle item for the current car '" << CurrentCarId() << "'");
    GT_CFAIL_IF(car->CarMaterial.empty(), "car '" << car->ItemId << "' has no body material");
    canvasMaterial = engine::LoadAsset<engine::Material>(car->CarMaterial);
    if (!canvasMaterial) GT_CLOG_ERROR("body material '" << car->CarMaterial << "' did not load");
}

void CarTexturePainter::SetDecal(std::shared_ptr<engine::Texture2D> picture) {
    // The name is logged before the picture is moved into the sprite below. A null picture clears
    // the sprite, after which HasDecal is false and ComposeOnCpu draws the livery alone.
    GT_CLOG_DEBUG("Set Decal: " << (picture ? picture->name : std::string()));
    if (engine::SpriteRenderer* cursor = brushCursor.Get())
        cursor->sprite = picture ? engine::render_sprite::Sprite::Create(std::move(picture)) : nullptr;
}

bool CarTexturePainter::BindCurrentCar() {
    const std::string id = CurrentCarId();
    // Cleared before the check, so a refused car cannot leave the former car's path in place for
    // SaveTextureToFile to write to.
    path_.clear();
    GT_CFAIL_IF_V(!LiveryFile::IsKnownCar(id), false, "the current car '" << id << "' is not a shop vehicle; no livery");
    path_ = LiveryFile::PathFor(id).value_or(std::string());
    return !path_.empty();
}

void CarTexturePainter::LoadBaseMaterial(std::shared_ptr<engine::Material> material) {
    if (!initialized_) Initialize();
    // Must come before LoadTextureFromFile, which reads path_. On refusal the method stops here
    // and the livery in memory stays as it was.
    if (!BindCurrentCar()) return;
    LoadCarMaterial();
    // The override has to follow LoadCarMaterial, which resets canvasMaterial.
    if (material) canvasMaterial = std::move(material);
    ShowLivery(LoadTextureFromFile());
    if (canvasMaterial) canvasMaterial->SetMainTexture(canvasTexture);
    if (engine::Camera* cam = canvasCamera.Get()) cam->targetTexture = canvasTexture;
    ShowCanvasOnCar();
}

// Keeps the two drawing paths in step: livery_ feeds ComposeOnCpu, and the base material carries
// the same image for the canvas camera.
void CarTexturePainter::ShowLivery(std::shared_ptr<engine::Texture2D> image) {
    livery_ = std::move(image);
    if (baseMaterial) baseMaterial->SetMainTexture(livery_);
}

void CarTexturePainter::ShowCanvasOnCar() {
    ShowRoomController* room = ShowRoomController::Instance();
    VehicleCustomize* look = room ? room->vehicleCustomize.Get() : nullptr;
    GT_CFAIL_IF(!look, "no show-room car to paint");
    std::vector<engine::Renderer*> bodies;
    if (VehicleCustomizePart* part = look->vehicleCustomizePart.Get())
        for (auto& r : part->affectRenderers)
            if (r) bodies.push_back(r.Get());
    // The single body mesh is a fallback, used only when the customise part lists no live
    // renderer.
    if (bodies.empty() && look->bodymesh) bodies.push_back(look->bodymesh.Get());
    for (engine::Renderer* body : bodies) {
        engine::MaterialPropertyBlock block;
        // The present block is read first and changed, so properties other than these two survive
        // the write back. White replaces whatever tint the block held for _Color.
        body->GetPropertyBlock(block);
        block.SetTexture("_MainTex", canvasTexture);
        block.SetColor("_Color", engine::Color::White());
        body->SetPropertyBlock(block);
        EnsureUvCollider(*body);
    }
}

void CarTexturePainter::EnsureUvCollider(engine::Renderer& body) {
    engine::GameObject& go = body.GetGameObject();
    // An existing collider of whatever kind is kept, so repeated loads do not stack colliders on
    // the body.
    if (go.GetComponent<engine::Collider>()) return;
    auto* filter = go.GetComponent<engine::MeshFilter>();
    std::shared_ptr<engine::Mesh> mesh = filter ? filter->GetSharedMesh() : nullptr;
    // The collider needs one UV per vertex, because HitTestUVPosition takes the cursor's place
    // from the hit's texture coordinate.
    GT_FAIL_IF(!mesh || mesh->UVs().size() != mesh->Vertices().size(), "livery: the car body has no UV mesh to hit");
    std::vector<int32_t> tris(mesh->Indices().begin(), mesh->Indices().end());
    go.AddComponent<engine::MeshCollider>()->SetMesh(mesh->Vertices(), std::move(tris), mesh->UVs());
}

std::shared_ptr<engine::Texture2D> CarTexturePainter::LoadTextureFromFile() {
    // Without a bound car a white image is returned and no file is touched, whereas Read creates a
    // file that is missing.
    if (path_.empty()) return LiveryFile::White();
    return LiveryFile::Read(path_, kMissingFile);
}

bool CarTexturePainter::SaveTextureToFile(const engine::Texture2D& image) {
    GT_CFAIL_IF_V(path_.empty(), false, "no livery file bound; nothing saved");
    return LiveryFile::Write(path_, image);
}

// Shows the default colour first and then saves it. The result reports the file write alone, so
// after a false the plain livery is still on show.
bool CarTexturePainter::ResetTexture() {
    auto white = LiveryFile::White(engine::TextureFormat::RGB24);
    white->Fill(_defaultColor);
    white->Apply();
    ShowLivery(white);
    return SaveTextureToFile(*white);
}

std::shared_ptr<engine::Texture2D> CarTexturePainter::Capture() const {
    engine::RenderBackend* backend = engine::detail::ActiveBackend();
    // A null backend, or a read that fails, falls through to ComposeOnCpu, so the result is never
    // null and Save may dereference it.
    if (backend && !backend->IsNull() && canvasTexture) {
        engine::Texture2D read(kCanvasSize, kCanvasSize);
        if (canvasTexture->ReadPixels(read)) {
            // Copied into RGB24 so that the livery carries no alpha, whichever of the two paths
            // produced it.
            auto rgb = std::make_shared<engine::Texture2D>(read.Width(), read.Height(), engine::TextureFormat::RGB24);
            rgb->SetPixels32(read.GetPixels32());
            rgb->Apply();
            return rgb;
        }
    }
    return ComposeOnCpu();
}

std::shared_ptr<engine::Texture2D> CarTexturePainter::ComposeOnCpu() const {
    auto out = std::make_shared<engine::Texture2D>(kCanvasSize, kCanvasSize, engine::TextureFormat::RGB24);
    std::vector<engine::Color32> px(static_cast<size_t>(kCanvasSize) * kCanvasSize);
    // The livery scaled to the canvas (nearest texel), as the base quad shows it.
    const engine::Texture2D* base = livery_.get();
    // Integer scaling maps canvas pixels to base texels. With a base 1024 wide, x = 2047 gives
    // 2047 * 1024 / 2048 = 1023, the last column, so the index stays inside the image.
    for (int y = 0; y < kCanvasSize; ++y)
        for (int x = 0; x < kCanvasSize; ++x)
            px[static_cast<size_t>(y) * kCanvasSize + x] =
                base ? base->GetPixel32(x * base->Width() / kCanvasSize, y * base->Height() / kCanvasSize)
                     : engine::Color32{255, 255, 255, 255};
    engine::SpriteRenderer* cursor = brushCursor.Get();
    engine::Transform* container = brushContainer.Get();
    const engine::render_sprite::Sprite* sprite = cursor ? cursor->sprite.get() : nullptr;
    // A cursor hidden by UpdateBrushCursor after a missed hit is left out here too, and the result
    // is the livery alone.
    if (cursor && container && sprite && sprite->texture && cursor->GetGameObject().ActiveInHierarchy()) {
        // The inverse takes canvas points back into the sprite's own space, so the cursor's
        // position, rotation and scale are all handled by one matrix.
        const glm::mat4 toSprite = glm::inverse(cursor->GetTransform().LocalToWorld());
        const glm::vec3 origin = container->GetPosition();
        const glm::vec2 size = sprite->Size();
        // The sprite's lower corner relative to its pivot. A pivot of (0.5, 0.5) and a size of (2,
        // 1) give (-1, -0.5), so local x = 0 yields fu = 0.5 below.
        const glm::vec2 lo = -sprite->pivot * size;
        const glm::vec4 r = sprite->PixelRect();
        // The fallback half size must match the one in HitTestUVPosition, or the sticker would be
        // composed away from where the cursor was placed.
        const float s = canvasCamera ? canvasCamera->orthographicSize : 0.5f;
        const engine::Color tint = cursor->color;
        for (int y = 0; y < kCanvasSize; ++y)
            for (int x = 0; x < kCanvasSize; ++x) {
                // Samples at pixel centres of a view centred on the container. With s = 0.5, x = 0
                // lies at about -0.49976 and x = 2047 at about +0.49976.
                const glm::vec3 world = origin + glm::vec3((x + 0.5f) / kCanvasSize * 2 * s - s,
                                                           (y + 0.5f) / kCanvasSize * 2 * s - s, 0);
                const glm::vec4 local = toSprite * glm::vec4(world, 1);
                const float fu = (local.x - lo.x) / size.x, fv = (local.y - lo.y) / size.y;
                // The upper bound is exclusive, which keeps the texel inside the sprite's pixel
                // rectangle. Written as a negated test, it also skips the NaN that a zero sprite
                // size can produce.
                if (!(fu >= 0 && fu < 1 && fv >= 0 && fv < 1)) continue;
                const engine::Color t = sprite->texture->GetPixel(static_cast<int>(r.x + fu * r.z),
                                                                  static_cast<int>(r.y + fv * r.w));
                const float a = t.a * tint.a;
                engine::Color32& d = px[static_cast<size_t>(y) * kCanvasSize + x];
                // Ordinary source-over blending in the 0 to 1 range. An opaque white texel with a
                // tint alpha of 0.5 over black gives 0.5 * 255 = 127.5, which rounds to 128.
                auto mix = [a](uint8_t dst, float src) {
                    return static_cast<uint8_t>(std::lround(std::clamp(src * a + dst / 255.0f * (1 - a), 0.0f, 1.0f) * 255));
                };
                d = {mix(d.r, t.r * tint.r), mix(d.g, t.g * tint.g), mix(d.b, t.b * tint.b), 255};
            }
    }
    out->SetPixels32(px);
    out->Apply();
    return out;
}

// Bakes the sticker into the livery, so a later sticker goes on top of it. The image is shown
// before it is written, and on a false result it is held in memory but not in the file.
bool CarTexturePainter::Save() {
    auto image = Capture();
    ShowLivery(image);
    return SaveTextureToFile(*image);
}

void CarTexturePainter::SetBrushSize() {
    if (engine::SpriteRenderer* cursor = brushCursor.Get())
        cursor->GetTransform().SetLocalScale(glm::vec3(_sheerX, _sheerY, 1));
}

// Follows the body surface under _currentpos. A miss hides the cursor, and the next hit shows it
// again at the container's position plus the offset.
void CarTexturePainter::UpdateBrushCursor() {
    engine::SpriteRenderer* cursor = brushCursor.Get();
    if (!cursor) return;
    glm::vec3 position(0);
    if (!HitTestUVPosition(position)) {
        cursor->GetGameObject().SetActive(false);
        return;
    }
    cursor->GetGameObject().SetActive(true);
    glm::vec3 origin = brushContainer ? brushContainer->GetPosition() : glm::vec3(0);
    cursor->GetTransform().SetPosition(origin + position);
}

// Starts 100 pixels below the screen centre on the y axis. A height of 1080 gives 540 - 100 = 440.
void CarTexturePainter::ResetCursorPosition() {
    _currentpos = glm::vec3(engine::Screen::Width() / 2, engine::Screen::Height() / 2 - 100, 0);
}

void CarTexturePainter::SetAcvite(bool active) {
    if (engine::SpriteRenderer* cursor = brushCursor.Get()) cursor->GetGameObject().SetActive(active);
    // The canvas only needs drawing while the sticker screen is up.
    if (engine::Camera* cam = canvasCamera.Get()) cam->SetEnabled(active);
}

// The delta is in screen pixels, since _currentpos is what the hit test turns into a ray. The
// cursor itself moves at the next Update.
void CarTexturePainter::MoveBrush(const glm::vec3& delta) { _currentpos += delta; }

// Adding the same delta to both keeps their difference. From 0.2 a delta of 0.05 gives 0.25,
// applied by SetBrushSize at the next Update.
void CarTexturePainter::ChangeSheerXY(float delta) {
    _sheerX += delta;
    _sheerY += delta;
}

// Adds to the angles already set, so repeated calls accumulate. ComposeOnCpu picks the turn up
// through the cursor's matrix.
void CarTexturePainter::RotateBrush(const glm::vec3& delta) {
    if (engine::SpriteRenderer* cursor = brushCursor.Get())
        cursor->GetTransform().SetEulerAngles(cursor->GetTransform().GetEulerAngles() + delta);
}

// On a miss, position and _pixelUV keep their former values, so callers must check the result
// first.
bool CarTexturePainter::HitTestUVPosition(glm::vec3& position) {
    engine::Camera* cam = sceneCamera ? sceneCamera.Get() : engine::Camera::Main();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(_currentpos);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 200.0f)) return false;
    _pixelUV = hit.textureCoord;
    const float s = canvasCamera ? canvasCamera->orthographicSize : 0.5f;
    // Shifts the UV so that the canvas centre becomes zero. With s = 0.5, a UV of (0.75, 0.25)
    // gives (0.25, -0.25).
    position = glm::vec3(_pixelUV.x - s, _pixelUV.y - s, 0);
    return true;
}

void CarTexturePainter::Update() {
    SetBrushSize();
    UpdateBrushCursor();
}
