/*
 * Declares the base for widgets that react to a pointer, together with the colours and sprites
 * that show their state. Content fills the public fields, pointer events feed the private
 * tracking, and ApplyState combines both into what targetGraphic displays.
 */
#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Sprite;

// One tint for each SelectionState, used when transition is ColorTint.
struct ColorBlock {
    GT_RECORD(ColorBlock)
public:
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// Sprites for the states other than Normal, which removes the override instead. They are used when
// transition is SpriteSwap.
struct SpriteState {
    GT_RECORD(SpriteState)
public:
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// Base of the interactive widgets: interactable (and allowed by the canvas groups above),
// pointer inside / pressed tracking, and the state shown on targetGraphic by colour tint or
// sprite swap.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    GT_TYPE(Selectable, UIBehaviour)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // Awake fills this in when it is unset; while it is null, no state is shown.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    // Sets the flag alone; the new look follows at the next ApplyState, at the latest in
    // LateUpdate.
    void SetInteractable(bool on) { interactable = on; }
    // Held down by a pointer (and interactable).
    bool IsPressed() const;
    // The raw flag: it can be true while the widget is not interactable.
    bool IsPointerInside() const { return pointerInside_; }
    SelectionState CurrentSelectionState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyState();
    // Open to derived widgets; it ranks below a press and above a highlight.
    bool selected_ = false;

private:
    bool pointerInside_ = false;
    // A count rather than a flag, so with two pointers down, lifting one leaves the widget
    // pressed.
    int pointersDown_ = 0;
};

}  // namespace engine
