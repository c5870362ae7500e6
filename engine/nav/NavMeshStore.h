#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class NavMesh;
class NavMeshBakeSettings;
struct WalkableGeometry;

// Baked meshes by content address. The build bakes the scenes' meshes into the build tree
// (tools/navbake); at load the file's header must match the mesh and settings, and a missing or
// stale bake is made in memory. Loaded meshes are shared by their hash.
class NavMeshStore {
public:
    // Where baked files live: $GRIDTOWN_NAV_DIR, else the build tree's nav/ folder.
    static std::string BakeDir();
    // The baked file of a mesh address ("meshes/city/Walkable.json" -> "<dir>/meshes_city_Walkable.nav").
    static std::string BakedFilePath(std::string_view meshAddress);
    // Null with the reason (file and JSON path) when the mesh file does not load or bake.
    static std::shared_ptr<const NavMesh> Load(const std::string& meshAddress, const NavMeshBakeSettings& settings,
                                               std::string& error);
    static std::shared_ptr<const NavMesh> FromGeometry(const WalkableGeometry& geometry, std::string_view name,
                                                       const NavMeshBakeSettings& settings, std::string& error);
    static void ClearCache();
};

}  // namespace engine
