#pragma once
#include <deque>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class BodyPaintPicker;
class DecalPaintPicker;

// The livery tool's editor: paints the whole body in the body picker's colour, stamps tinted decals
// through a canvas camera (base quad plus stamped copies into the body's 2048 canvas), undoes, and
// saves the edited base image to the livery file of the car selected in the profile.
class LiveryCreator : public engine::Component {
    GT_TYPE(LiveryCreator, engine::Component)
public:
    static constexpr int kCanvasSize = 2048;
    static constexpr size_t kUndoDepth = 16;

    engine::Ref<engine::SpriteRenderer> brushCursor;
    engine::Ref<engine::Transform> brushContainer;
    engine::Ref<engine::Camera> sceneCamera;
    engine::Ref<engine::Camera> canvasCam;
    std::shared_ptr<engine::RenderTexture> canvasTexture;
    std::shared_ptr<engine::Material> canvasMaterial;
    std::shared_ptr<engine::Material> baseMaterial;
    float sizeSlider = 1;
    float controlRot = 1;
    // The current decal picture.
    std::shared_ptr<engine::Texture2D> Decal;
    float scaleSensitivity = 1;
    float rotateSensitivity = 1;
    std::deque<std::shared_ptr<engine::Texture2D>> undoTex;
    bool saving = false;
    glm::vec3 oldMousePos{0}, currentpos{0};
    float sizeSliderOld = 1, controlRotOld = 1;
    BodyPaintPicker* bodyPaintPicker = nullptr;
    DecalPaintPicker* decalPaintPicker = nullptr;
    glm::vec2 pixelUV{0};
    bool validClick = false;
    float sheerX = 1, sheerY = 1;

    // Pushes a copy of the base image (bounded; the oldest goes) when the mouse is over the car.
    void Undo();
    void PasteDecal();
    void SaveTexture();
    void ShowCursor() { saving = false; }
    void BodyPaint();
    engine::Routine BodyPaintFinalize();
    // The commit itself, without the wait for the frame's end.
    void CommitBodyColor();
    // Every pixel becomes c (overwrite), or only those of pixel (1, 1)'s exact colour.
    static void Recolor(engine::Texture2D& image, const engine::Color& c, bool overwrite);
    void UpdateBrushCursor();
    void SetBrushSize();
    float ShiftSize();
    float ControlRotate();
    bool HitTestUVPosition(glm::vec3& position);
    void SwitchMaterial(std::shared_ptr<engine::Material> material);
    // The livery of the car selected in the profile (white, created, when there is none).
    std::shared_ptr<engine::Texture2D> Load();
    bool Save(const engine::Texture2D& image);
    // Empty when the profile's car has no valid livery name.
    std::string GetFilePath() const;
    // The save control: writes the edited base image to the livery file.
    bool SaveLivery();

    const std::shared_ptr<engine::Texture2D>& BaseImage() const { return base_; }
    void SetBaseImage(std::shared_ptr<engine::Texture2D> image);
    // What the canvas shows now without the cursor.
    std::shared_ptr<engine::Texture2D> Capture() const;

protected:
    void Start() override;
    void Update() override;

private:
    void PushUndo();
    void ShowDecalOnCursor();
    std::shared_ptr<engine::Texture2D> base_;
};

// A decal button: hands its own picture to the creator.
class SelectDecal : public engine::Component {
    GT_TYPE(SelectDecal, engine::Component)
public:
    LiveryCreator* liveryCreator = nullptr;
    std::shared_ptr<engine::Texture2D> Img;

    void SendDecal();

protected:
    void Start() override;
};
