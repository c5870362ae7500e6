#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class NavMesh;
class NavMeshBakeSettings;

// A scene's navigation mesh: baked from the mesh file it names, it joins the queries of
// `Navigation` while active and leaves when switched off or unloaded.
class NavMeshSurface : public Component {
    GT_TYPE(NavMeshSurface, Component)
public:
    // Address of the walkable mesh file.
    std::string mesh;
    std::shared_ptr<NavMeshBakeSettings> settings;
    // Half size of the box in which a query's ends snap to the mesh.
    glm::vec3 searchExtents{4, 4, 4};
    // Cost of the raised area (sidewalks) per metre against 1 for the ground.
    float raisedAreaCost = 1;

    // Null until loaded; an empty mesh when the file was bad.
    const NavMesh* Mesh() const { return mesh_.get(); }
    // Bakes (or loads the bake of) another mesh file; one that does not load keeps the current
    // mesh, logged.
    bool ReplaceMesh(const std::string& address);
    // A mesh made elsewhere (tests, tools).
    void SetMesh(std::shared_ptr<const NavMesh> navMesh) { mesh_ = std::move(navMesh); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const NavMeshBakeSettings& Settings() const;
    std::shared_ptr<const NavMesh> mesh_;
};

}  // namespace engine
