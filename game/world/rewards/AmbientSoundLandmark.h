#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/rewards/AmbientSoundItem.h"
#include "game/world/rewards/AmbientSoundKey.h"

// One placed ambient spot (a landmark's sound), driving its own item.
class AmbientSoundLandmark : public engine::Component {
    GT_TYPE(AmbientSoundLandmark, engine::Component)
public:
    std::shared_ptr<AmbientSoundKey> ambientSounds;
    engine::Ref<AmbientSoundItem> soundItem;

    AmbientSoundItem* AmbientSound() const { return soundItem.Get(); }

protected:
    void Start() override;
};
