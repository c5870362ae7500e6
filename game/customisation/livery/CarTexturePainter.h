#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace engine {
class SpriteRenderer;
class Renderer;
}  // namespace engine

// Paints stickers on the garage car: a canvas camera renders the livery (base layer) and the
// sticker cursor into a render target the car's body shows; Save captures that target into the
// car's livery file.
class CarTexturePainter : public engine::Component {
    GT_TYPE(CarTexturePainter, engine::Component)
public:
    static constexpr int kCanvasSize = 2048;

    engine::Ref<engine::SpriteRenderer> brushCursor;
    engine::Ref<engine::Transform> brushContainer;
    engine::Ref<engine::Camera> sceneCamera;
    engine::Ref<engine::Camera> canvasCamera;
    std::shared_ptr<engine::RenderTexture> canvasTexture;
    std::shared_ptr<engine::Material> canvasMaterial;
    std::shared_ptr<engine::Material> baseMaterial;
    glm::vec3 _currentpos{0};
    float _sheerX = 0.2f, _sheerY = 0.2f;
    glm::vec2 _pixelUV{0};
    engine::Color _defaultColor{1, 1, 1, 1};
    engine::Ref<engine::RawImage> img;

    // False when the current car has no body material (the rest of the set-up is skipped).
    bool Initialize();
    void Wait();
    void LoadCarMaterial();
    // The cursor shows the whole picture. (The render and UI sprites share a name, so the
    // picture is passed instead of a sprite.)
    void SetDecal(std::shared_ptr<engine::Texture2D> picture);
    // Binds the painter to the current car (its file and body) and reloads its livery.
    void LoadBaseMaterial(std::shared_ptr<engine::Material> material = nullptr);
    std::shared_ptr<engine::Texture2D> LoadTextureFromFile();
    bool SaveTextureToFile(const engine::Texture2D& image);
    bool ResetTexture();
    bool Save();
    void SetBrushSize();
    void UpdateBrushCursor();
    void ResetCursorPosition();
    void SetAcvite(bool active);
    void MoveBrush(const glm::vec3& delta);
    void ChangeSheerXY(float delta);
    void RotateBrush(const glm::vec3& delta);
    bool HitTestUVPosition(glm::vec3& position);
    // The bound car's file; empty when the car id was refused.
    std::string GetFilePath() const { return path_; }

    bool Initialized() const { return initialized_; }
    // Makes the image the livery in memory and the base layer's picture.
    void ShowLivery(std::shared_ptr<engine::Texture2D> image);
    // The cursor's object (null without one) and whether it has a sticker picture.
    engine::GameObject* CursorObject() const;
    bool HasDecal() const;
    const std::shared_ptr<engine::Texture2D>& Livery() const { return livery_; }
    // What the canvas shows now, composed on the CPU: the livery with the cursor over it when it
    // is shown. Used where the backend cannot read the canvas back (headless).
    std::shared_ptr<engine::Texture2D> ComposeOnCpu() const;

protected:
    void Update() override;

private:
    // The car's body renderers, which take the canvas in their property blocks (the show room's
    // customise part writes its own main texture there).
    void ShowCanvasOnCar();
    // The body needs a collider reporting texture coordinates for the hit test.
    static void EnsureUvCollider(engine::Renderer& body);
    std::shared_ptr<engine::Texture2D> Capture() const;
    bool BindCurrentCar();

    std::shared_ptr<engine::Texture2D> livery_;
    std::string path_;
    bool initialized_ = false;
};
