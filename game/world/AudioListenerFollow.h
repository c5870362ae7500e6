#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Keeps the audio listener on a target transform.
class AudioListenerFollow : public engine::Component {
    GT_TYPE(AudioListenerFollow, engine::Component)
public:
    static AudioListenerFollow* Instance();

    engine::Ref<engine::Transform> follow;

protected:
    void LateUpdate() override;
};
