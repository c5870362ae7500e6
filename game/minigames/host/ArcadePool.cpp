/*
 * Pools template copies, using each object's own active flag as the in-use mark, so a caller gives
 * a copy back by switching it off.
 */
#include "game/minigames/host/ArcadePool.h"

#include "engine/content/Instantiate.h"

namespace ArcadePool {

engine::GameObject* MakeCopy(std::vector<engine::Ref<engine::GameObject>>& copies, const engine::TemplateRef& tmpl,
                             engine::Transform* parent) {
    engine::GameObject* copy = engine::Instantiate(tmpl, parent, false);
    if (copy) copies.emplace_back(copy);
    return copy;
}

engine::GameObject* Take(std::vector<engine::Ref<engine::GameObject>>& copies, const engine::TemplateRef& tmpl,
                         engine::Transform* parent) {
    // Dead refs are skipped: with one destroyed, one active and one inactive copy, the third is
    // returned.
    for (const auto& ref : copies)
        if (engine::GameObject* go = ref.Get(); go && !go->ActiveSelf()) {
            go->SetActive(true);
            return go;
        }
    engine::GameObject* copy = MakeCopy(copies, tmpl, parent);
    if (copy) copy->SetActive(true);
    return copy;
}

}  // namespace ArcadePool
