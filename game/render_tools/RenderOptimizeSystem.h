#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/render_tools/RenderOptimizeElement.h"

// Builds every active region below it one frame after it starts, bakes their collision in
// parallel on worker threads (the main thread waits), then gives each region its collider.
class RenderOptimizeSystem : public engine::Component {
    GT_TYPE(RenderOptimizeSystem, engine::Component)
public:
    // Bakes the mesh at meshIds[index]; distinct indices touch distinct meshes and results.
    struct BakeMeshJob {
        std::vector<int> meshIds;
        std::vector<const engine::Mesh*> meshes;
        std::vector<BakedCollision>* results = nullptr;
        void Execute(int index) const;
    };

    // Runs fn(i) for i in [0, count) on worker threads, batch consecutive indices at a time, and
    // returns when all are done.
    static void ScheduleParallel(int count, int batch, const std::function<void(int)>& fn);

    bool IsInited() const { return isInited; }
    const std::vector<engine::Ref<RenderOptimizeElement>>& Elements() const { return elements; }

protected:
    void Start() override;

private:
    engine::Routine Build();

    std::vector<engine::Ref<RenderOptimizeElement>> elements;
    bool isInited = false;
};
