#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class NPCGraphicData;

// A developer holder of one agent template and one skin, for trying a look in a test scene.
class SpawnNPC : public engine::Component {
    GT_TYPE(SpawnNPC, engine::Component)
public:
    static SpawnNPC* Instance();

    engine::TemplateRef agentTemplate;
    std::shared_ptr<NPCGraphicData> NPCData;
};
