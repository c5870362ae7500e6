#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// Holds the mesh a MeshRenderer draws. In content the "mesh" field names a primitive ("Cube",
// "Sphere", "Capsule", "Cylinder", "Plane", "Quad") or a mesh file address.
class MeshFilter : public Component {
    GT_TYPE(MeshFilter, Component)
public:
    std::string mesh;

    std::shared_ptr<Mesh> GetSharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> m);

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable std::string loadedAddress_;
};

}  // namespace engine
