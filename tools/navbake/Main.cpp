// Bakes every navigation mesh a scene names (its NavMeshSurface components) into a folder, each
// file named as NavMeshStore looks for it. Deterministic: same mesh and settings, same bytes.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/WalkableGeometry.h"
#include "engine/prefs/AtomicFile.h"

namespace {

// Gathers the distinct mesh and settings pairs named by the scenes, then bakes them one by one
// into files. main sets the content root and the output folder first, since loading and path
// lookup come after, and fills an ordered set through Collect. The set drops repeated pairs and
// fixes the order of the work. An unreadable scene ends the run before baking starts, while a
// failed bake is counted and the rest go on.
struct Bake {
    std::string mesh, settings;
    bool operator<(const Bake& o) const { return mesh != o.mesh ? mesh < o.mesh : settings < o.settings; }
};

// Walks the whole JSON tree, so a surface is found at whatever depth it is nested. One without a
// string mesh is skipped; one without string settings is recorded with an empty name, which main
// bakes with the defaults.
void Collect(const engine::Value& v, std::set<Bake>& out) {
    if (v.IsObject()) {
        const engine::Value* type = v.Find("type");
        const engine::Value* fields = v.Find("fields");
        if (type && type->IsString() && type->AsString() == "NavMeshSurface" && fields && fields->IsObject()) {
            const engine::Value* mesh = fields->Find("mesh");
            const engine::Value* settings = fields->Find("settings");
            if (mesh && mesh->IsString())
                out.insert({mesh->AsString(), settings && settings->IsString() ? settings->AsString() : ""});
        }
        // Also descends into an object that just matched, so surfaces nested inside it are found
        // too.
        for (const auto& [key, member] : v.Members()) Collect(member, out);
    } else if (v.IsArray()) {
        for (const engine::Value& item : v.Items()) Collect(item, out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: navbake <content dir> <out dir>\n");
        return 2;
    }
    engine::ContentDatabase& db = engine::ContentDatabase::Get();
    db.SetRoot(argv[1]);
    std::filesystem::create_directories(argv[2]);
    setenv("GRIDTOWN_NAV_DIR", argv[2], 1);

    std::set<Bake> bakes;
    for (const std::string& address : db.List("scenes")) {
        engine::Value doc;
        std::string error;
        if (!db.ReadJson(address, doc, error)) {
            std::fprintf(stderr, "navbake: %s\n", error.c_str());
            return 1;
        }
        Collect(doc, bakes);
    }
    int failures = 0;
    for (const Bake& b : bakes) {
        engine::NavMeshBakeSettings defaults;
        std::shared_ptr<engine::NavMeshBakeSettings> settings;
        // Settings that are named but fail to load count as a failure; the mesh is not baked with
        // defaults in their place.
        if (!b.settings.empty() && !(settings = db.LoadAsset<engine::NavMeshBakeSettings>(b.settings))) {
            ++failures;
            continue;
        }
        engine::WalkableGeometry geometry;
        std::string error;
        std::unique_ptr<engine::NavMesh> mesh;
        // mesh stays null if either loading or baking fails, and the test below relies on that
        // before it calls ToBytes.
        if (engine::WalkableGeometry::Load(b.mesh, geometry, error))
            mesh = engine::NavMesh::Bake(geometry, settings ? *settings : defaults, error);
        const std::string path = engine::NavMeshStore::BakedFilePath(b.mesh);
        if (!mesh || !engine::WriteFileAtomically(path, mesh->ToBytes(), &error)) {
            std::fprintf(stderr, "navbake: %s: %s\n", b.mesh.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("navbake: %s -> %s (%d tiles, %d polygons)\n", b.mesh.c_str(), path.c_str(), mesh->TileCount(),
                    mesh->PolygonCount());
    }
    return failures ? 1 : 0;
}
