#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Developer keys that put props in front of the player: T a tree, Y a soft prop, U a hard prop,
// I a cone for the view culling. They have no spawner place and no break handler.
class DestructibleObjectHandler : public engine::Component {
    GT_TYPE(DestructibleObjectHandler, engine::Component)
public:
    engine::TemplateRef treeTemplate;
    engine::TemplateRef softObjectTemplate;
    engine::TemplateRef hardObjectTemplate;
    engine::TemplateRef coneObjectTemplate;
    std::vector<engine::Ref<engine::GameObject>> treeObjectList;
    std::vector<engine::Ref<engine::GameObject>> softObjectList;
    std::vector<engine::Ref<engine::GameObject>> hardObjectList;

    // The first inactive object of the list moved there and made whole, else a new one.
    engine::GameObject* SpawnFromList(const engine::TemplateRef& tmpl, std::vector<engine::Ref<engine::GameObject>>& list,
                                      const glm::vec3& at);
    engine::GameObject* SpawnCone(const glm::vec3& at);

protected:
    void Update() override;
};
