#include <map>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "game/npc/brain/AIRemainInState.h"

namespace Core::AI {
namespace {

// Pools, police data and talk sounds look states up by runtimeID, so one graph may not use a
// number twice.
void CheckRuntimeIds(const engine::AssetGraph& graph, engine::ReadContext& ctx) {
    std::map<int, const std::string*> seen;
    for (size_t i = 0; i < graph.entries.size(); ++i) {
        const auto* state = dynamic_cast<const AIBaseState*>(graph.entries[i].asset.get());
        // The remain marker is never looked up by number.
        if (!state || AIRemainInState::Is(state)) continue;
        auto [it, fresh] = seen.emplace(state->runtimeID, &graph.entries[i].id);
        if (fresh) continue;
        ctx.PushPath("entries");
        ctx.PushIndex(i);
        ctx.PushPath("fields");
        ctx.PushPath("runtimeID");
        ctx.Error("runtimeID " + std::to_string(state->runtimeID) + " of entry '" + graph.entries[i].id +
                  "' is already used by entry '" + *it->second + "'");
        ctx.PopPath();
        ctx.PopPath();
        ctx.PopPath();
        ctx.PopPath();
    }
}

[[maybe_unused]] const bool registered = (engine::ContentDatabase::AddGraphCheck(&CheckRuntimeIds), true);

}  // namespace
}  // namespace Core::AI
