#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// A tab-like button with a mark shown while selected.
class SelectableButton : public engine::Component {
    GT_TYPE(SelectableButton, engine::Component)
public:
    engine::Ref<engine::Button> mainBtn;
    engine::Ref<engine::Image> selectImage;
    bool _isSelected = false;
    engine::Event<SelectableButton*> OnBtnClickedEvt;

    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected);
    // Binds the click once (also done when the object starts).
    void Initialize();

protected:
    void Start() override { Initialize(); }

private:
    bool wired_ = false;
};
