#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Alpha, interactability and raycast blocking for a subtree; each multiplies (alpha) or ANDs
// with the groups above unless ignoreParentGroups.
class CanvasGroup : public UIBehaviour {
    GT_TYPE(CanvasGroup, UIBehaviour)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }

    // What the groups above (and on) an object allow.
    static float EffectiveAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine
