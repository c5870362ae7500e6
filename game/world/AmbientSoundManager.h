#pragma once
#include "engine/core/Component.h"

// The scene's ambient sound players. Until audio exists it only keeps the pause state that its
// items will follow.
class AmbientSoundManager : public engine::Component {
    GT_TYPE(AmbientSoundManager, engine::Component)
public:
    static AmbientSoundManager* Instance();

    bool isPaused = false;

    // True silences every item, false lets them play again.
    void PauseAmbient(bool isPause) { isPaused = isPause; }
};
