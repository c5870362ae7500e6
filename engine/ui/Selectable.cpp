/*
 * Tracks pointers over and on a widget and shows the resulting state on its target graphic. The
 * pointer handlers update a flag or a count, CurrentSelectionState reduces these to one state, and
 * ApplyState writes that state's tint or sprite. LateUpdate applies it again each frame, so
 * changes to the public fields show up without a call. Derived classes that override Awake,
 * LateUpdate or the handlers need to call these versions to keep that working.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {

GT_DEFINE_TYPE(ColorBlock, "ColorBlock") {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("highlightedColor", &ColorBlock::highlightedColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("selectedColor", &ColorBlock::selectedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

GT_DEFINE_TYPE(SpriteState, "SpriteState") {
    t.Field("highlightedSprite", &SpriteState::highlightedSprite);
    t.Field("pressedSprite", &SpriteState::pressedSprite);
    t.Field("selectedSprite", &SpriteState::selectedSprite);
    t.Field("disabledSprite", &SpriteState::disabledSprite);
}

GT_DEFINE_TYPE(Selectable, "Selectable") {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("spriteState", &Selectable::spriteState);
    t.Field("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::Awake() {
    UIBehaviour::Awake();
    // A target set in content wins; otherwise the graphic on the same object is used, if there is
    // one.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

bool Selectable::IsPressed() const {
    // A held pointer stays counted while the widget is not interactable, so the press shows again
    // if interaction returns before the release.
    return IsActiveAndEnabled() && IsInteractable() && pointersDown_ > 0;
}

// The order of the tests is the priority. A selected widget with a pointer held inside it is
// Pressed, then Selected after the release, and Highlighted only if it is not selected.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointersDown_ > 0) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    // OnPointerUp filters by the same button, which keeps presses and releases paired.
    if (e.button != PointerEventData::InputButton::Left) return;
    ++pointersDown_;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // A release can arrive after OnDisable has reset the count. Without this guard the count would
    // become -1, and the next press would bring it to 0 and not register.
    if (pointersDown_ > 0) --pointersDown_;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState();
}

// Forgets the pointers so the widget does not come back pressed or highlighted; selected_ is kept.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointersDown_ = 0;
    ApplyState();
}

// Canvas groups can change interactability at any time: look once a frame.
void Selectable::LateUpdate() {
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // An inactive widget is shown as Normal, even when interactable is off.
    const SelectionState s = IsActiveAndEnabled() ? CurrentSelectionState() : SelectionState::Normal;
    if (transition == Transition::ColorTint) {
        const Color* c = &colors.normalColor;
        switch (s) {
            case SelectionState::Highlighted:
                c = &colors.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = &colors.pressedColor;
                break;
            case SelectionState::Selected:
                c = &colors.selectedColor;
                break;
            case SelectionState::Disabled:
                c = &colors.disabledColor;
                break;
            case SelectionState::Normal:
                break;
        }
        // The multiplier scales alpha as well: at 0.5, the default disabled colour becomes (0.39,
        // 0.39, 0.39, 0.25). Nothing is clamped here.
        const float m = colors.colorMultiplier;
        g->tint = Color(c->r * m, c->g * m, c->b * m, c->a * m);
    } else if (transition == Transition::SpriteSwap) {
        // Only an Image has an override sprite; with any other graphic this transition changes
        // nothing.
        if (auto* img = dynamic_cast<Image*>(g)) {
            switch (s) {
                case SelectionState::Highlighted:
                    img->overrideSprite = spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    img->overrideSprite = spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    img->overrideSprite = spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    img->overrideSprite = spriteState.disabledSprite;
                    break;
                case SelectionState::Normal:
                    // Clears the override left by an earlier state. A state whose sprite is unset
                    // assigns null too, so it looks like Normal.
                    img->overrideSprite = nullptr;
                    break;
            }
        }
    }
}

}  // namespace engine
