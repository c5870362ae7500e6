#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The arcade games' object pools: copies of one template made switched off under a parent and
// handed out switched on; nothing is destroyed, and a pool that runs out grows by one.
namespace ArcadePool {

// One more switched-off copy, appended to copies; null when the template gives none.
engine::GameObject* MakeCopy(std::vector<engine::Ref<engine::GameObject>>& copies, const engine::TemplateRef& tmpl,
                             engine::Transform* parent);
// The first copy not in use, switched on; one more copy when all are taken.
engine::GameObject* Take(std::vector<engine::Ref<engine::GameObject>>& copies, const engine::TemplateRef& tmpl,
                         engine::Transform* parent);

}  // namespace ArcadePool
