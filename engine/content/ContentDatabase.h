#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace engine {

// A graph file ({"entries": [{"id", "type", "fields"}, ...]}): data assets that refer to each
// other in any pattern, cycles included. Every entry is made before any field is read; inside
// the file an entry names another as {"ref": "id"}, other files name it as "<file>#<id>".
// The graph owns its entries: references between them do not, references from outside keep the
// whole graph alive.
struct AssetGraph {
    struct Entry {
        std::string id;
        std::shared_ptr<Asset> asset;
    };
    std::string address;
    std::vector<Entry> entries;

    // Null when the file holds no such entry.
    Asset* Find(std::string_view id) const;
};

// A rule over a whole graph that single entries cannot see (numbers unique across the file);
// reports through ctx.Error with the entry's path pushed.
using GraphCheck = std::function<void(const AssetGraph&, ReadContext&)>;

// The content folder. Files are named by address, their path under content/
// ("scenes/Boot.json", "data/GameConfig.json"). Parsed files and data assets are cached by address.
class ContentDatabase {
public:
    static ContentDatabase& Get();

    // The --content-dir setting; empty goes back to the default. Clears the caches.
    void SetRoot(std::string dir);
    // The --content-dir setting, else $GRIDTOWN_CONTENT_DIR, else the source tree's content/.
    std::filesystem::path Root() const;

    // The file behind an address. Refuses (with a reason) an empty or absolute address and any
    // that leaves the root, through ".." or a symbolic link.
    bool Resolve(std::string_view address, std::filesystem::path& out, std::string& error) const;
    bool Exists(std::string_view address) const;
    bool ReadText(std::string_view address, std::string& out, std::string& error) const;
    // Reads and parses; the error starts with the address.
    bool ReadJson(std::string_view address, Value& out, std::string& error) const;
    // As ReadJson, parsed once (templates are instantiated many times).
    std::shared_ptr<const Value> LoadJson(const std::string& address, std::string& error);
    // Addresses of the .json files under a folder ("" for all of content/), sorted.
    std::vector<std::string> List(std::string_view folder = "") const;

    // A data asset ({"type": "...", "fields": {...}}), loaded on first use and then shared: the
    // same pointer for the same address. Null with the reasons when the file fails to load or
    // holds a type that is not `type`. Failures are kept too, so a bad file is read once.
    std::shared_ptr<Asset> LoadAsset(const std::string& address, const TypeInfo& type, std::string& error);
    // As above; logs the failure and returns null.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& address);

    // The start-a-load, poll, take-it pattern the game uses. Loads complete at once for now;
    // callers still poll so that they keep working once loads run in the background.
    void StartLoad(const std::string& address);
    bool IsLoading(const std::string& address) const;
    std::shared_ptr<Asset> GetLoaded(const std::string& address) const;
    template <class T>
    std::shared_ptr<T> GetLoaded(const std::string& address) const {
        return std::dynamic_pointer_cast<T>(GetLoaded(address));
    }

    // A graph file, loaded on first use and then shared. Null with the reasons when it fails.
    std::shared_ptr<const AssetGraph> LoadGraph(const std::string& address, std::string& error);
    // Whether the file parses as a graph file (its top level holds "entries").
    bool IsGraphFile(const std::string& address);
    // Checks run on every graph after its fields are read, before any entry's OnLoaded.
    static void AddGraphCheck(GraphCheck check);

    void ClearCaches();

private:
    struct AssetEntry {
        std::shared_ptr<Asset> asset;
        std::string error;
    };
    struct GraphEntry {
        std::shared_ptr<const AssetGraph> graph;
        std::string error;
    };
    std::shared_ptr<Asset> LoadAssetFile(const std::string& address, std::string& error);
    std::shared_ptr<Asset> LoadGraphEntry(const std::string& address, size_t hash, std::string& error);
    std::shared_ptr<AssetGraph> LoadGraphFile(const std::string& address, std::string& error);
    bool RefuseCycle(const std::string& address, std::string& error) const;

    std::string root_;
    std::map<std::string, std::shared_ptr<const Value>, std::less<>> json_;
    std::map<std::string, AssetEntry, std::less<>> assets_;
    std::map<std::string, GraphEntry, std::less<>> graphs_;
    std::vector<std::string> loading_;  // addresses being read, to refuse cycles
};

template <class T>
std::shared_ptr<T> ContentDatabase::LoadAsset(const std::string& address) {
    std::string error;
    std::shared_ptr<Asset> a = LoadAsset(address, T::StaticType(), error);
    GT_FAIL_IF_V(!a, nullptr, error);
    return std::dynamic_pointer_cast<T>(a);
}

// Reads the fields of content files: assets by address through the database, template
// addresses checked against the files.
class ContentReadContext : public ReadContext {
public:
    std::shared_ptr<Asset> LoadAsset(const std::string& address, const TypeInfo& type,
                                     std::string& error) override;
    bool CheckTemplate(const std::string& address, std::string& error) override;
};

// Shorthand for ContentDatabase::Get().LoadAsset<T>.
template <class T>
std::shared_ptr<T> LoadAsset(const std::string& address) {
    return ContentDatabase::Get().LoadAsset<T>(address);
}

}  // namespace engine
