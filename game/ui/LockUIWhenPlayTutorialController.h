#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Hides the listed HUD objects until the gameplay tutorial is finished; shows them once when
// the story mission service reports the tutorial completed.
class LockUIWhenPlayTutorialController : public engine::Component {
    GT_TYPE(LockUIWhenPlayTutorialController, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> UIs;

    void ActiveUI();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Lock();
};
