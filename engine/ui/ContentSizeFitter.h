#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sizes its own rect to its layout sizes (a layout group's or a text's).
class ContentSizeFitter : public UIBehaviour {
    GT_TYPE(ContentSizeFitter, UIBehaviour)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

// Layout on demand. Layout also runs by itself every frame, before input and before drawing.
class LayoutRebuilder {
public:
    // Fitters and layout groups of the subtree, parents first, then the Transforms.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Kept for callers that mark rather than rebuild: the next frame's layout picks it up.
    static void MarkLayoutForRebuild(RectTransform&) {}
};

}  // namespace engine
