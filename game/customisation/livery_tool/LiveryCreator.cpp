/*
 * Paints decals and body colour onto a car's livery image with the mouse. baseMaterial shows the
 * current image, base_; stamps are placed under brushContainer, and canvasCam renders into
 * canvasTexture. A press in Update takes an undo copy, the release drops a stamp, and SaveTexture
 * later captures the canvas as the new base_ and deletes the stamps; saving blocks further pastes
 * meanwhile. A drag on the body picker tints the material live and recolours base_ on release.
 * SwitchMaterial loads the livery of the profile's car, and SaveLivery writes base_ back.
 */
#include "game/customisation/livery_tool/LiveryCreator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/customisation/livery/CanvasCompose.h"
#include "game/customisation/livery/LiveryFile.h"
#include "game/customisation/livery_tool/ColorPickers.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(LiveryCreator, "LiveryCreator") {
    t.Field("brushCursor", &LiveryCreator::brushCursor)
        .Field("brushContainer", &LiveryCreator::brushContainer)
        .Field("sceneCamera", &LiveryCreator::sceneCamera)
        .Field("canvasCam", &LiveryCreator::canvasCam)
        .Field("canvasMaterial", &LiveryCreator::canvasMaterial)
        .Field("baseMaterial", &LiveryCreator::baseMaterial)
        .Field("sizeSlider", &LiveryCreator::sizeSlider)
        .Field("scaleSensitivity", &LiveryCreator::scaleSensitivity)
        .Field("rotateSensitivity", &LiveryCreator::rotateSensitivity)
        .Field("sheerX", &LiveryCreator::sheerX)
        .Field("sheerY", &LiveryCreator::sheerY);
}

namespace {
using engine::Input;
using engine::KeyCode;

glm::vec3 Mouse() {
    const glm::vec2 m = Input::MousePosition();
    return {m.x, m.y, 0};
}

// Transparent white: the base the canvas starts from.
std::shared_ptr<engine::Texture2D> ClearBase() {
    auto img = std::make_shared<engine::Texture2D>(LiveryCreator::kCanvasSize, LiveryCreator::kCanvasSize);
    img->Fill(engine::Color(1, 1, 1, 0));
    img->Apply();
    return img;
}

uint8_t Byte(float c) {
    // Half to even, as the colour's 8-bit conversion rounds.
    return static_cast<uint8_t>(std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void LiveryCreator::Start() {
    if (engine::SpriteRenderer* cursor = brushCursor.Get()) cursor->color = engine::Color(1, 1, 1, 0.5f);
    canvasTexture = std::make_shared<engine::RenderTexture>(kCanvasSize, kCanvasSize, 0);
    canvasTexture->name = "LiveryToolCanvas";
    canvasTexture->Create();
    if (canvasMaterial) {
        // The body material shows the render texture itself, so what the canvas camera draws
        // appears on the car without a copy.
        canvasMaterial->SetMainTexture(canvasTexture);
        canvasMaterial->SetColor("_Color", engine::Color(0.9f, 0.9f, 0.9f, 1));
    } else {
        GT_CLOG_ERROR("no body material; the tool paints nothing until a car is switched in");
    }
    if (engine::Camera* cam = canvasCam.Get()) cam->targetTexture = canvasTexture;
    if (engine::World* world = engine::World::Current()) {
        bodyPaintPicker = world->FindObjectOfType<BodyPaintPicker>(true);
        decalPaintPicker = world->FindObjectOfType<DecalPaintPicker>(true);
    }
    SetBaseImage(ClearBase());
}

// Changes the image and its material together; assigning base_ alone would leave the canvas
// showing the old picture.
void LiveryCreator::SetBaseImage(std::shared_ptr<engine::Texture2D> image) {
    base_ = std::move(image);
    if (baseMaterial) baseMaterial->SetMainTexture(base_);
}

void LiveryCreator::PushUndo() {
    // Without a base image there is nothing to restore. Once more than kUndoDepth copies are held,
    // the oldest go first.
    if (!base_) return;
    // A copy: the body-colour commit edits the base in place.
    auto copy = std::make_shared<engine::Texture2D>(base_->Width(), base_->Height(), base_->Format());
    copy->SetPixels32(base_->GetPixels32());
    copy->Apply();
    undoTex.push_back(std::move(copy));
    while (undoTex.size() > kUndoDepth) undoTex.pop_front();
}

// Records a restore point rather than restoring one, and only while the mouse is over the car.
// Update does the restoring when Z is released.
void LiveryCreator::Undo() {
    glm::vec3 unused(0);
    if (HitTestUVPosition(unused)) PushUndo();
}

bool LiveryCreator::HitTestUVPosition(glm::vec3& position) {
    engine::Camera* cam = sceneCamera ? sceneCamera.Get() : engine::Camera::Main();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(Mouse());
    engine::RaycastHit hit;
    // Hits count up to 200 units away. On any failure the position and pixelUV keep their old
    // values.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 200.0f)) return false;
    // Texture coordinates come from the mesh's triangles, so other collider shapes give no usable
    // UV.
    if (!dynamic_cast<engine::MeshCollider*>(hit.collider)) return false;
    // An odd count means the body material uses its second UV set, and the hit has to be read from
    // the same set or the stamp would land elsewhere.
    const bool second = bodyPaintPicker && bodyPaintPicker->UVChanged % 2 == 1;
    pixelUV = second ? hit.textureCoord2 : hit.textureCoord;
    // The camera's half height moves UV space so that the canvas centre is 0: with 0.5, the UV
    // (0.75, 0.5) becomes (0.25, 0). The result is relative to brushContainer.
    const float s = canvasCam ? canvasCam->orthographicSize : 0.5f;
    position = glm::vec3(pixelUV.x - s, pixelUV.y - s, 0);
    return true;
}

void LiveryCreator::UpdateBrushCursor() {
    engine::SpriteRenderer* cursor = brushCursor.Get();
    if (!cursor) return;
    glm::vec3 position(0);
    // While a stamp is being captured the cursor stays hidden, so it does not sit on the canvas
    // beside the stamp. An inactive cursor also makes Update ignore new presses.
    if (saving || !HitTestUVPosition(position)) {
        cursor->GetGameObject().SetActive(false);
        return;
    }
    cursor->GetGameObject().SetActive(true);
    const glm::vec3 origin = brushContainer ? brushContainer->GetPosition() : glm::vec3(0);
    cursor->GetTransform().SetPosition(origin + position);
}

// Shift with a drag changes the size by the mouse's travel, x and y added. With scaleSensitivity
// 1, moving 30 right and 20 up adds 0.5.
float LiveryCreator::ShiftSize() {
    const bool shift = Input::GetKey(KeyCode::LeftShift);
    if (Input::GetMouseButtonDown(0) && shift) oldMousePos = Mouse();
    if (Input::GetMouseButton(0) && shift) {
        currentpos = Mouse();
        sizeSlider = sizeSliderOld + scaleSensitivity * 0.01f *
                                         ((currentpos.x + currentpos.y) - (oldMousePos.x + oldMousePos.y));
    }
    // The size reached becomes the start of the next drag; without this the next one would jump
    // back.
    if (Input::GetMouseButtonUp(0) && shift) sizeSliderOld = sizeSlider;
    return sizeSlider;
}

// Works like ShiftSize with Control, and shares oldMousePos with it. With rotateSensitivity 0.5,
// moving 40 right and 20 up adds 30 to the angle.
float LiveryCreator::ControlRotate() {
    const bool ctrl = Input::GetKey(KeyCode::LeftControl);
    if (Input::GetMouseButtonDown(0) && ctrl) oldMousePos = Mouse();
    if (Input::GetMouseButton(0) && ctrl) {
        currentpos = Mouse();
        controlRot =
            controlRotOld + rotateSensitivity * ((currentpos.x + currentpos.y) - (oldMousePos.x + oldMousePos.y));
    }
    if (Input::GetMouseButtonUp(0) && ctrl) controlRotOld = controlRot;
    return controlRot;
}

void LiveryCreator::SetBrushSize() {
    const float dt = engine::Time::DeltaTime();
    // The keys stretch one axis at 1 per second; W wins over S and D over A when both are held.
    if (Input::GetKey(KeyCode::W))
        sheerY += dt;
    else if (Input::GetKey(KeyCode::S))
        sheerY -= dt;
    if (Input::GetKey(KeyCode::D))
        sheerX += dt;
    else if (Input::GetKey(KeyCode::A))
        sheerX -= dt;
    const float s = ShiftSize();
    glm::vec3 scale(sheerX * s, sheerY * s, s);
    // A flip is a negative scale, and PasteDecal copies the cursor's scale, so stamps are mirrored
    // like the preview: sheerX 1.2 at size 0.5 gives -0.6.
    if (bodyPaintPicker && bodyPaintPicker->hflip) scale.x = -scale.x;
    if (bodyPaintPicker && bodyPaintPicker->vflip) scale.y = -scale.y;
    const float r = ControlRotate();
    if (engine::SpriteRenderer* cursor = brushCursor.Get()) {
        cursor->GetTransform().SetLocalScale(scale);
        cursor->GetTransform().SetEulerAngles({0, 0, r});
    }
}

void LiveryCreator::PasteDecal() {
    if (saving) return;
    glm::vec3 position(0);
    engine::Transform* container = brushContainer.Get();
    if (container && HitTestUVPosition(position)) {
        engine::GameObject* copy = GetGameObject().GetScene()->CreateObject("Decal");
        copy->SetLayer(container->GetGameObject().GetLayer());
        auto* sprite = copy->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = brushCursor ? brushCursor->sprite : nullptr;
        sprite->color = decalPaintPicker ? decalPaintPicker->resultColor : engine::Color::White();
        // Attach first, then set the local values, since position is relative to the container.
        copy->GetTransform().SetParent(container, false);
        copy->GetTransform().SetLocalPosition(position);
        copy->GetTransform().SetLocalScale(brushCursor ? brushCursor->GetTransform().GetLocalScale()
                                                       : glm::vec3(1));
        copy->GetTransform().SetEulerAngles({0, 0, ControlRotate()});
    }
    // Set even when the ray missed the car, so a capture follows in either case and further pastes
    // wait.
    saving = true;
    validClick = false;
    // The delay lets the canvas camera draw the new stamp; reading the render texture at once
    // would return the picture without it.
    Invoke("SaveTexture", 0.1f, [this] { SaveTexture(); });
}

std::shared_ptr<engine::Texture2D> LiveryCreator::Capture() const {
    // Reading the render texture is the first choice. If that yields nothing, the same picture is
    // composed from base_ and the stamps, with the half height that HitTestUVPosition uses, so
    // positions agree.
    if (auto read = ReadCanvas(canvasTexture.get())) return read;
    std::vector<const engine::SpriteRenderer*> stamps;
    engine::Transform* container = brushContainer.Get();
    if (container)
        for (engine::Transform* child : container->Children())
            if (auto* r = child->GetGameObject().GetComponent<engine::SpriteRenderer>())
                stamps.push_back(r);
    return ComposeCanvasOnCpu(base_.get(), stamps, container ? container->GetPosition() : glm::vec3(0),
                              canvasCam ? canvasCam->orthographicSize : 0.5f, kCanvasSize);
}

void LiveryCreator::SaveTexture() {
    // Capture before the loop below: it needs the stamps, and from here on they exist only as
    // pixels in the base image.
    SetBaseImage(Capture());
    if (engine::Transform* container = brushContainer.Get())
        while (container->ChildCount() > 0) engine::World::DestroyImmediate(&container->GetChild(0)->GetGameObject());
    Invoke("ShowCursor", 0.1f, [this] { ShowCursor(); });
}

// Live preview during a picker drag: the texture is taken off, so the car shows the plain colour.
// The base image stays untouched until the release.
void LiveryCreator::BodyPaint() {
    if (!canvasMaterial || !bodyPaintPicker) return;
    if (canvasMaterial->GetMainTexture()) canvasMaterial->SetMainTexture(nullptr);
    canvasMaterial->SetColor("_Color", bodyPaintPicker->resultColor);
}

engine::Routine LiveryCreator::BodyPaintFinalize() {
    // The commit waits for the end of the frame, after Update has put the canvas texture back on
    // the material.
    co_await engine::WaitForEndOfFrame();
    CommitBodyColor();
}

void LiveryCreator::Recolor(engine::Texture2D& image, const engine::Color& rc, bool overwrite) {
    const engine::Color32 c{Byte(rc.r), Byte(rc.g), Byte(rc.b), Byte(rc.a)};
    std::vector<engine::Color32> px = image.GetPixels32();
    // Overwrite fills the whole image, decals included; otherwise just the pixels matching the key
    // colour change.
    if (overwrite) {
        std::fill(px.begin(), px.end(), c);
    } else {
        // Only that exact colour, over the whole image: stamped areas keep theirs.
        const engine::Color k = image.GetPixel(1, 1);
        // The key is turned into bytes so that it can be compared exactly with the stored pixels;
        // alpha has to match as well.
        const engine::Color32 key{Byte(k.r), Byte(k.g), Byte(k.b), Byte(k.a)};
        for (auto& p : px)
            if (p.r == key.r && p.g == key.g && p.b == key.b && p.a == key.a) p = c;
    }
    image.SetPixels32(px);
    image.Apply();
}

void LiveryCreator::CommitBodyColor() {
    if (!base_ || !bodyPaintPicker) return;
    // Has to come before Recolor, which changes base_ in place; afterwards the old colours would
    // be gone.
    PushUndo();
    Recolor(*base_, bodyPaintPicker->resultColor, bodyPaintPicker->overwrite);
    // The colour is now part of the image, so the tint goes back to white instead of being applied
    // on top of it.
    if (canvasMaterial) canvasMaterial->SetColor("_Color", engine::Color::White());
    SetBaseImage(base_);
}

void LiveryCreator::SwitchMaterial(std::shared_ptr<engine::Material> material) {
    GT_CFAIL_IF(!material, "no body material for the car; the switch keeps the current one");
    canvasMaterial = std::move(material);
    canvasMaterial->SetMainTexture(canvasTexture);
    // The file is chosen by the profile's current car, not by the material, so the profile must
    // already name the new car.
    auto image = Load();
    canvasMaterial->SetMainTexture(image);
    SetBaseImage(image);
}

// An empty path means that there is no livery file: Load then falls back to a white image and Save
// returns false.
std::string LiveryCreator::GetFilePath() const {
    ProgressManager* progress = ProgressManager::Instance();
    PlayerCustomize* car = progress ? progress->CurrentProfile().GetPlayerCustomize("Car") : nullptr;
    const std::string id = car ? car->Id : std::string();
    if (!LiveryFile::IsKnownCar(id)) {
        GT_CLOG_ERROR("the profile's car '" << id << "' is not a shop vehicle; no livery file");
        return {};
    }
    return LiveryFile::PathFor(id).value_or(std::string());
}

std::shared_ptr<engine::Texture2D> LiveryCreator::Load() {
    const std::string path = GetFilePath();
    if (path.empty()) return LiveryFile::White();
    return LiveryFile::Read(path, "File or path does not exist! ");
}

bool LiveryCreator::Save(const engine::Texture2D& image) {
    const std::string path = GetFilePath();
    if (path.empty()) return false;
    return LiveryFile::Write(path, image);
}

bool LiveryCreator::SaveLivery() {
    GT_CFAIL_IF_V(!base_, false, "no livery image to save");
    // Writes base_ alone, so a stamp still waiting for SaveTexture is not in the file yet.
    return Save(*base_);
}

void LiveryCreator::Update() {
    engine::SpriteRenderer* cursor = brushCursor.Get();
    if (cursor) {
        ShowDecalOnCursor();
        // The preview takes the picker's colour at half opacity, while PasteDecal uses the colour
        // as picked.
        if (decalPaintPicker && !decalPaintPicker->IsIdle()) {
            const engine::Color& c = decalPaintPicker->resultColor;
            cursor->color = engine::Color(c.r, c.g, c.b, 0.5f);
        }
    }
    const bool modifier = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::LeftControl);
    const bool cursorShown = cursor && cursor->GetGameObject().ActiveSelf();
    // A press counts only with the cursor on the car and no modifier, because Shift and Control
    // drags resize and rotate. The restore point is taken now, before the stamp changes anything.
    if ((Input::GetMouseButtonDown(0) || Input::GetKeyUp(KeyCode::R)) && !modifier && cursorShown) {
        validClick = true;
        Undo();
    }
    // The picker still reports busy in its release frame, so letting go of a colour drag does not
    // drop a decal.
    const bool pickerIdle = !bodyPaintPicker || bodyPaintPicker->IsIdle();
    if (Input::GetMouseButtonUp(0) && !modifier && pickerIdle && validClick) {
        engine::EventSystem* events = engine::EventSystem::Current();
        if (events && events->IsPointerOverGameObject()) return;
        PasteDecal();
    }
    if (Input::GetKeyUp(KeyCode::Z) && !undoTex.empty()) {
        // The newest copy becomes the base and leaves the stack, so repeated presses step further
        // back.
        SetBaseImage(undoTex.back());
        undoTex.pop_back();
    }
    if (!bodyPaintPicker || bodyPaintPicker->IsIdle()) {
        GT_CLOG_DEBUG("update equals Idle");
    } else if (Input::GetMouseButton(0)) {
        BodyPaint();
    } else if (Input::GetMouseButtonUp(0)) {
        // The recolouring runs later in this frame, while the canvas texture that BodyPaint
        // removed is put back right away.
        StartRoutine(BodyPaintFinalize());
        if (canvasMaterial) canvasMaterial->SetMainTexture(canvasTexture);
        GT_CLOG_DEBUG("update canvas ");
    }
    UpdateBrushCursor();
    // Runs after the paste above, so a stamp gets the scale that the cursor was given in the
    // previous frame.
    SetBrushSize();
}

void LiveryCreator::ShowDecalOnCursor() {
    engine::SpriteRenderer* cursor = brushCursor.Get();
    if (!cursor) return;
    if (!Decal) {
        cursor->sprite = nullptr;
    } else if (!cursor->sprite || cursor->sprite->texture != Decal) {
        // A new sprite is made only when the texture differs, not in each frame. Stamps already
        // placed keep the sprite they were given.
        cursor->sprite = engine::render_sprite::Sprite::Create(Decal);
    }
}
