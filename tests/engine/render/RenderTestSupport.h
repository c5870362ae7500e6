#pragma once
#include <memory>
#include <string>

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
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static std::shared_ptr<engine::Material> Lit(const engine::Color& c) {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Gridtown/Lit"));
        m->SetMainColor(c);
        return m;
    }
};

}  // namespace gridtown::testing
