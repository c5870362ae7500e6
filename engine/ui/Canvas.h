#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree drawn over the 3D view. A root canvas covers the screen (its size is the
// screen size divided by the scale factor a CanvasScaler gives). Canvases draw in sortingOrder
// (higher on top); a nested canvas draws with its parent unless overrideSorting gives it its own
// order. A disabled canvas draws nothing and receives no pointer events.
class Canvas : public UIBehaviour {
    GT_TYPE(Canvas, UIBehaviour)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    // Set by a CanvasScaler on the root (1 without one).
    float scaleFactor = 1;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The camera pointer events are measured with: null for overlay canvases.
    const Camera* EventCamera() const;

    // Lays out every canvas now: sizes the roots to the screen, runs the layout groups and
    // fitters, and places the Transforms. Runs on its own before input and before drawing.
    static void ForceUpdateCanvases();
    // Sizes a root canvas to the screen and sets its scale (layout calls it).
    void PlaceRoot();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
