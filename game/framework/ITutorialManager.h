#pragma once
#include "engine/core/Ref.h"

// The new-player tutorial as the pre-game routine sees it; implemented by a component of a
// higher library.
class ITutorialManager {
public:
    virtual ~ITutorialManager() = default;
    virtual bool HasPlayerFinishTutorial() const = 0;
    virtual void TriggerTutorial() = 0;

    // Null while the scene has none.
    static ITutorialManager* Instance() { return instance_.Get(); }
    static void SetInstance(ITutorialManager* manager) { instance_ = engine::Ref<ITutorialManager>(manager); }

private:
    static inline engine::Ref<ITutorialManager> instance_;
};
