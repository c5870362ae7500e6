#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/rewards/AmbientSoundItem.h"
#include "game/world/rewards/AmbientSoundKey.h"

// The scene's ambient sound: at start it makes one item per spot of its library, once the audio
// listener exists, and silences or resumes them together.
class AmbientSoundManager : public engine::Component {
    GT_TYPE(AmbientSoundManager, engine::Component)
public:
    static AmbientSoundManager* Instance();

    std::shared_ptr<AmbientSoundLibrary> ambientSoundLibrary;
    engine::TemplateRef itemTemplate;
    // Only drawn in the editor.
    float radius = 0;
    std::vector<engine::Ref<AmbientSoundItem>> ambientSoundParents;

    // True silences every item, false lets them play again.
    void PauseAmbient(bool isPause);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine MakeItems();
};
