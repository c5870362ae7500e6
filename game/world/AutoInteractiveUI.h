#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The walk-in triggers' yes/no popup view: each button answers and hides the view.
class AutoInteractiveUI : public engine::Component {
    GT_TYPE(AutoInteractiveUI, engine::Component)
public:
    engine::Ref<engine::Button> AcceptBtn;
    engine::Ref<engine::Button> CloseBtn;
    engine::Event<bool> InteractEvt;

    void Init();
    void Answer(bool accepted);
};

// The scene's one popup for walk-in triggers that ask first (UIEvent::OnAutoInteract): it
// answers one request at a time; a request while one shows gets no answer.
class AutoInteractiveContext : public engine::Component {
    GT_TYPE(AutoInteractiveContext, engine::Component)
public:
    engine::Ref<AutoInteractiveUI> autoInteractive;
    bool OnActive = false;
    std::function<void(bool)> OnInteractCallback;

    void AutoInteractCallback(std::function<void(bool)> callback);
    void InteractCallback(bool active);

protected:
    void Start() override;
    void OnDestroy() override;
};
