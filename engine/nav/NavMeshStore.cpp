/*
 * Finds the navigation mesh for some geometry by its bake hash: first among the meshes still in
 * use, then in the baked file, and last by baking in memory, which is not written back to disk.
 * The cache is shared by all calls and has no lock, so calls must not overlap between threads.
 */
#include "engine/nav/NavMeshStore.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/WalkableGeometry.h"

namespace engine {

namespace {
// Weak pointers let a mesh die with its last user; an expired entry stays in the map until it is
// replaced or cleared.
std::map<uint64_t, std::weak_ptr<const NavMesh>>& Cache() {
    static std::map<uint64_t, std::weak_ptr<const NavMesh>> cache;
    return cache;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = std::move(s).str();
    return true;
}
}  // namespace

std::string NavMeshStore::BakeDir() {
    if (const char* dir = std::getenv("GRIDTOWN_NAV_DIR"); dir && *dir) return dir;
    return GRIDTOWN_NAV_BAKE_DIR;
}

std::string NavMeshStore::BakedFilePath(std::string_view meshAddress) {
    std::string name(meshAddress);
    // The size test keeps a name that is just ".json" from becoming empty.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return BakeDir() + "/" + name + ".nav";
}

std::shared_ptr<const NavMesh> NavMeshStore::FromGeometry(const WalkableGeometry& geometry, std::string_view name,
                                                          const NavMeshBakeSettings& settings, std::string& error) {
    const uint64_t hash = NavMesh::BakeHash(geometry, settings);
    // A new hash gets an empty entry here, which locks to null just like an expired one.
    if (auto cached = Cache()[hash].lock()) return cached;
    std::unique_ptr<NavMesh> mesh;
    std::string bytes, why;
    const std::string baked = BakedFilePath(name);
    if (!ReadFile(baked, bytes)) {
        why = "no baked file " + baked;
    } else {
        // A missing or refused file is only logged; error is set when the bake itself fails.
        mesh = NavMesh::FromBytes(bytes, hash, why);
        if (!mesh) why = baked + ": " + why;
    }
    if (!mesh) {
        GT_LOG_INFO("nav: " << name << ": " << why << "; baking in memory");
        std::string bakeError;
        mesh = NavMesh::Bake(geometry, settings, bakeError);
        if (!mesh) {
            error = std::string(name) + ": bake failed: " + bakeError;
            return nullptr;
        }
    }
    std::shared_ptr<const NavMesh> shared(std::move(mesh));
    Cache()[hash] = shared;
    return shared;
}

std::shared_ptr<const NavMesh> NavMeshStore::Load(const std::string& meshAddress, const NavMeshBakeSettings& settings,
                                                  std::string& error) {
    // The geometry is read even when the mesh is cached, because the cache key is computed from
    // it.
    WalkableGeometry geometry;
    if (!WalkableGeometry::Load(meshAddress, geometry, error)) return nullptr;
    return FromGeometry(geometry, meshAddress, settings, error);
}

void NavMeshStore::ClearCache() {
    // Meshes in use live on with their owners, but the next load of the same hash makes a second
    // copy.
    Cache().clear();
}

}  // namespace engine
