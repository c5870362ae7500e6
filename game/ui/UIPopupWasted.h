#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The death popup: the caption fades in over 3 s, then the picture over 3 s (both unscaled),
// and 2 s of game time later it hides.
class UIPopupWasted : public engine::Component {
    GT_TYPE(UIPopupWasted, engine::Component)
public:
    engine::Ref<engine::Image> showImage;
    engine::Ref<engine::Text> wasted;

    void ShowPopup();
    // Both alphas to 0 at once; the popup hides.
    void Wait();

private:
    engine::Tween fade_;
};
