#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears, at its object's transform. With several enabled, the last enabled one hears (and a
// warning is logged once); with none, the listener sits at the origin.
class AudioListener : public Component {
    GT_TYPE(AudioListener, Component)
public:
    // Master volume 0..1 and the global pause (sources with ignoreListenerPause go on).
    static void SetVolume(float volume);
    static float GetVolume();
    static void SetPause(bool paused);
    static bool IsPaused();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
