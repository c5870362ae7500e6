/*
 * Builds small scenes for render tests out of ordinary world objects: cameras, boxes, a baked
 * static batch and lit materials. A test has a render system installed or an application opened,
 * adds a camera and renderers through these helpers, then steps frames and looks at the result.
 * The returned pointers belong to components on objects in the world, so they must not be used
 * after those objects are destroyed.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

// A world with a render system (null backend unless a test swaps it) and helpers to build views.
class RenderFixture : public WorldFixture {
protected:
    engine::Camera* AddCamera(const glm::vec3& position, const glm::vec3& lookAt,
                              const std::string& tag = "MainCamera") {
        engine::GameObject* go = CreateObject("Camera");
        go->SetTag(tag);
        // The position is set before LookAt, because the direction is worked out from where the
        // object stands.
        go->GetTransform().SetPosition(position);
        go->GetTransform().LookAt(lookAt);
        return go->AddComponent<engine::Camera>();
    }
    engine::MeshRenderer* AddBox(const glm::vec3& position, std::shared_ptr<engine::Material> material,
                                 engine::PrimitiveType shape = engine::PrimitiveType::Cube) {
        engine::GameObject* go = CreateObject("Box");
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::GetPrimitive(shape));
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // Setting the shared material makes no copy, so boxes given the same pointer can be drawn
        // together.
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // A static batch: `count` unit cubes baked into one world-space mesh along +X, 2 m apart,
    // each copy's renderer drawing its own sub-mesh.
    std::vector<engine::MeshRenderer*> AddStaticBatch(int count, std::shared_ptr<engine::Material> material,
                                                      const glm::vec3& origin = glm::vec3(0)) {
        auto cube = engine::Mesh::GetPrimitive(engine::PrimitiveType::Cube);
        std::vector<engine::CombineInstance> parts;
        for (int k = 0; k < count; ++k)
            parts.push_back({cube, -1, glm::translate(glm::mat4(1), origin + glm::vec3(2.0f * k, 0, 0))});
        auto combined = engine::CombineMeshes(parts);
        std::vector<engine::MeshRenderer*> out;
        for (int k = 0; k < count; ++k) {
            // The objects keep their default transform, since the offsets are already baked into
            // the vertices; copy 3 has its cube at x = 6.
            engine::GameObject* go = CreateObject("Copy" + std::to_string(k));
            go->AddComponent<engine::MeshFilter>()->SetSharedMesh(combined);
            auto* r = go->AddComponent<engine::MeshRenderer>();
            r->SetStaticBatchInfo(k, 1);
            // Each copy needs bounds of its own, because those of the combined mesh span the whole
            // row and could not cull one copy alone.
            r->SetStaticBatchBounds(cube->GetBounds().Transformed(parts[k].transform));
            r->SetSharedMaterial(material);
            out.push_back(r);
        }
        return out;
    }
    // Each call makes a separate material, even for an equal colour.
    static std::shared_ptr<engine::Material> Lit(const engine::Color& c) {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Gridtown/Lit"));
        m->SetMainColor(c);
        return m;
    }
};

}  // namespace gridtown::testing
