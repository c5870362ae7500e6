/*
 * Turns content addresses into paths, parsed JSON, data assets and asset graphs. An address is
 * checked as text, resolved under the root, read and parsed, and then the fields are filled
 * through a read context; a reference met there calls back into LoadAsset, so loads nest. Plain
 * files go through LoadAssetFile, addresses with a '#' through LoadGraph to one entry of a graph.
 * The loading_ stack covers both kinds and stops cycles between files, while asset and graph
 * results, failures included, stay in maps until ClearCaches. Nothing here locks, so callers must
 * not use the database from several threads at once.
 */
#include "engine/content/ContentDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

// Lexically: plain relative segments only, so "a/../b" or "./a" cannot name the same file two ways.
bool CheckAddressText(std::string_view address, std::string& error) {
    const std::string quoted = "'" + std::string(address) + "'";
    if (address.empty()) {
        error = "empty content address";
        return false;
    }
    // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would
    // otherwise be negative and count as control characters.
    const bool control = std::any_of(address.begin(), address.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control || address.find('\\') != std::string_view::npos) {
        error = "content address " + quoted + " is malformed";
        return false;
    }
    if (address.front() == '/') {
        error = "content address " + quoted + " is absolute; addresses are paths under content/";
        return false;
    }
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, finds
    // an empty segment and refuses it. For "a/b" start ends at 4, past the size of 3.
    while (start <= address.size()) {
        size_t end = address.find('/', start);
        if (end == std::string_view::npos) end = address.size();
        std::string_view seg = address.substr(start, end - start);
        if (seg == "..") {
            error = "content address " + quoted + " leaves the content folder";
            return false;
        }
        if (seg.empty() || seg == ".") {
            error = "content address " + quoted + " is malformed";
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

ContentDatabase& ContentDatabase::Get() {
    static ContentDatabase db;
    return db;
}

// The caches are keyed by address alone, so entries read under the old root would otherwise answer
// for files of the new one.
void ContentDatabase::SetRoot(std::string dir) {
    root_ = std::move(dir);
    ClearCaches();
}

// Worked out anew on each call, so a change of the environment variable takes effect without
// clearing the caches. An empty variable counts as unset.
fs::path ContentDatabase::Root() const {
    if (!root_.empty()) return root_;
    if (const char* env = std::getenv("GRIDTOWN_CONTENT_DIR"); env && *env) return env;
#ifdef GRIDTOWN_SOURCE_CONTENT_DIR
    return GRIDTOWN_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

// Success does not mean that the file exists: a missing one passes on its text alone, and callers
// test for it themselves. The out path is written only on success.
bool ContentDatabase::Resolve(std::string_view address, fs::path& out, std::string& error) const {
    if (!CheckAddressText(address, error)) return false;
    const fs::path root = Root();
    fs::path path = root / fs::path(std::string(address));
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // A symbolic link inside content/ must not lead out of it.
        const fs::path realRoot = fs::weakly_canonical(root, ec);
        // With links followed on both sides, a file inside the root gives a relative path such as
        // "data/x.json", while one outside starts with "..". An empty result means that no
        // relative path could be formed, and it is refused too.
        const fs::path real = fs::weakly_canonical(path, ec);
        const fs::path rel = real.lexically_relative(realRoot);
        if (ec || rel.empty() || *rel.begin() == "..") {
            error = "content address '" + std::string(address) + "' leaves the content folder";
            return false;
        }
    }
    out = std::move(path);
    return true;
}

bool ContentDatabase::Exists(std::string_view address) const {
    fs::path path;
    std::string error;
    std::error_code ec;
    // A folder is not a content file, and a refused address simply counts as absent; its reason is
    // dropped.
    return Resolve(address, path, error) && fs::is_regular_file(path, ec);
}

bool ContentDatabase::ReadText(std::string_view address, std::string& out, std::string& error) const {
    fs::path path;
    if (!Resolve(address, path, error)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = std::string(address) + ": no such content file (looked in " + Root().string() + ")";
        return false;
    }
    // Binary mode keeps the bytes as they are on disk, without newline translation on Windows.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // For an empty file this sets the fail bit on text, not on in, so the file reads as an empty
    // string and not as an error.
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // caught here.
    if (!in.good() && !in.eof()) {
        error = std::string(address) + ": cannot read " + path.string();
        return false;
    }
    out = std::move(text).str();
    return true;
}

bool ContentDatabase::ReadJson(std::string_view address, Value& out, std::string& error) const {
    std::string text;
    if (!ReadText(address, text, error)) return false;
    std::string parseError;
    if (!Value::Parse(text, out, parseError)) {
        error = std::string(address) + ": " + parseError;
        return false;
    }
    return true;
}

// Only successes are kept here, unlike in LoadAsset: a file that does not parse is read again on
// the next call.
std::shared_ptr<const Value> ContentDatabase::LoadJson(const std::string& address, std::string& error) {
    if (auto it = json_.find(address); it != json_.end()) return it->second;
    auto v = std::make_shared<Value>();
    if (!ReadJson(address, *v, error)) return nullptr;
    json_[address] = v;
    return v;
}

std::vector<std::string> ContentDatabase::List(std::string_view folder) const {
    std::vector<std::string> out;
    const fs::path root = Root();
    fs::path dir = root;
    if (!folder.empty()) {
        std::string error;
        // A refused folder gives an empty list, and so does one that cannot be opened, since the
        // loop below then ends at once.
        if (!Resolve(folder, dir, error)) return out;
    }
    std::error_code ec;
    // An error while stepping ends the walk, and the files found up to then are still returned.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory order is unspecified; sorting gives the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// The cache is asked first, then the address is loaded as a graph entry or as a file of its own,
// and the outcome is stored either way. Filling the fields can re-enter this method for other
// addresses, so no iterator into assets_ is held across a load.
std::shared_ptr<Asset> ContentDatabase::LoadAsset(const std::string& address, const TypeInfo& type,
                                                  std::string& error) {
    std::shared_ptr<Asset> asset;
    if (auto it = assets_.find(address); it != assets_.end()) {
        asset = it->second.asset;
        if (!asset) {
            error = it->second.error;
            return nullptr;
        }
    } else {
        if (const size_t hash = address.find('#'); hash != std::string::npos) {
            asset = LoadGraphEntry(address, hash, error);
        } else {
            // Returns before anything is stored: the address is still being loaded further up the
            // call stack, and that outer call records the result.
            if (RefuseCycle(address, error)) return nullptr;
            loading_.push_back(address);
            asset = LoadAssetFile(address, error);
            loading_.pop_back();
        }
        // Stored before the type test below, so asking with the wrong type fails only that
        // request; a later one with the right type still gets the asset.
        assets_[address] = AssetEntry{asset, error};
        if (!asset) return nullptr;
    }
    if (!asset->GetType().IsA(type)) {
        error = address + ": holds a " + asset->GetType().Name() + ", not a " + type.Name();
        return nullptr;
    }
    return asset;
}

// Problems are collected in ctx so that one attempt reports several of them. Only those that leave
// nothing to go on, such as a missing type, return early.
std::shared_ptr<Asset> ContentDatabase::LoadAssetFile(const std::string& address, std::string& error) {
    Value file;
    if (!ReadJson(address, file, error)) return nullptr;
    ContentReadContext ctx;
    ctx.file = address;
    if (!file.IsObject()) {
        detail::TypeError(file, "object {\"type\": ..., \"fields\": {...}}", ctx);
        error = Join(ctx.Errors());
        return nullptr;
    }
    // Tested ahead of the key check, so a graph file gets a hint on how to name an entry and not a
    // complaint about an unknown key.
    if (file.Find("entries")) {
        error = address + ": is a graph file; name one of its entries as '" + address + "#<id>'";
        return nullptr;
    }
    for (const auto& [key, v] : file.Members()) {
        if (key != "type" && key != "fields") {
            ctx.PushPath(key);
            ctx.Error("unknown key '" + key + "'");
            ctx.PopPath();
        }
    }
    const Value* typeName = file.Find("type");
    const TypeInfo* type = nullptr;
    ctx.PushPath("type");
    if (!typeName || !typeName->IsString()) {
        ctx.Error("missing \"type\" naming the asset type");
    } else if (!(type = TypeRegistry::Find(typeName->AsString())) || type->Kind() != TypeKind::Asset) {
        ctx.Error("unknown asset type '" + typeName->AsString() + "'");
        // Cleared rather than returned from, so that the pushed path is popped first and the test
        // below handles all the type errors in one place.
        type = nullptr;
    } else if (!type->createAsset || !type->fromObject) {
        ctx.Error("asset type '" + type->Name() + "' is abstract");
        type = nullptr;
    }
    ctx.PopPath();
    if (!type) {
        error = Join(ctx.Errors());
        return nullptr;
    }
    std::shared_ptr<Asset> asset = type->createAsset();
    // Set before the fields are read, so the asset already knows its address in CheckLoaded and
    // OnLoaded.
    asset->SetAddress(address);
    if (const Value* fields = file.Find("fields")) {
        ctx.PushPath("fields");
        type->ReadFields(type->fromObject(asset.get()), *fields, ctx);
        ctx.PopPath();
    }
    // Also catches the unknown keys found above, which did not stop the fields from being read.
    if (!ctx.Ok()) {
        error = Join(ctx.Errors());
        return nullptr;
    }
    // An empty string means success. Any other text is appended to "fields.", so it should begin
    // with the name of the field at fault.
    if (std::string failed = asset->CheckLoaded(); !failed.empty()) {
        error = address + ": fields." + failed;
        return nullptr;
    }
    asset->OnLoaded();
    return asset;
}

// The load has finished by the time this returns, and GetLoaded finds the result in assets_. After
// a failure it finds null, and calling this again logs the stored error without reading the file.
void ContentDatabase::StartLoad(const std::string& address) {
    std::string error;
    if (!LoadAsset(address, Asset::StaticType(), error)) GT_LOG_ERROR(error);
}

bool ContentDatabase::IsLoading(const std::string&) const {
    return false;
}

// Never starts a load: null means either that the address was not asked for yet or that its load
// failed.
std::shared_ptr<Asset> ContentDatabase::GetLoaded(const std::string& address) const {
    auto it = assets_.find(address);
    return it == assets_.end() ? nullptr : it->second.asset;
}

// Assets still held elsewhere stay alive, but the next load of the same address makes a new
// object, so pointers from before and after differ.
void ContentDatabase::ClearCaches() {
    json_.clear();
    assets_.clear();
    graphs_.clear();
}

// Returns true when the load must stop. If A names B and B names A, loading_ holds A and B when A
// is asked for again, and the chain reads "A -> B -> A".
bool ContentDatabase::RefuseCycle(const std::string& address, std::string& error) const {
    if (std::find(loading_.begin(), loading_.end(), address) == loading_.end()) return false;
    std::string chain;
    for (const auto& a : loading_) chain += a + " -> ";
    error = address + ": assets refer to each other in a cycle: " + chain + address;
    return true;
}

namespace {

std::vector<GraphCheck>& GraphChecks() {
    // Built on the first call, so AddGraphCheck works even while static objects of other source
    // files are being initialised.
    static std::vector<GraphCheck> checks;
    return checks;
}

// Reads the entries of one graph file: {"ref": "id"} and "<this file>#<id>" resolve to its own
// entries without owning them, so cycles inside the file hold no ownership loop.
class GraphReadContext : public ContentReadContext {
public:
    // Set once all entries are made and before any field is read; LoadAsset below relies on it.
    const AssetGraph* graph = nullptr;
    std::string entryId;  // the entry whose fields are being read

    // Takes "#id" and "file#id" for this file and passes other addresses on. Its own entries
    // cannot go through the database: the file is still in loading_, so that would be refused as a
    // cycle.
    std::shared_ptr<Asset> LoadAsset(const std::string& address, const TypeInfo& type,
                                     std::string& error) override {
        std::string id;
        if (address.starts_with('#'))
            id = address.substr(1);
        else if (address.size() > file.size() && address.starts_with(file) && address[file.size()] == '#')
            id = address.substr(file.size() + 1);
        else
            return ContentReadContext::LoadAsset(address, type, error);
        Asset* target = graph->Find(id);
        if (!target) {
            error = "entry '" + entryId + "' names '" + id + "', which this file does not hold";
            return nullptr;
        }
        if (!target->GetType().IsA(type)) {
            error = "entry '" + entryId + "' names '" + id + "', a " + target->GetType().Name() + ", not a " +
                    type.Name();
            return nullptr;
        }
        // The aliasing constructor with an empty owner gives a pointer that is not null but owns
        // nothing. It is valid only while the graph lives.
        return std::shared_ptr<Asset>(std::shared_ptr<Asset>(), target);
    }
};

}  // namespace

// The returned pointer stays owned by the graph; a caller that keeps it must keep the graph as
// well.
Asset* AssetGraph::Find(std::string_view id) const {
    for (const Entry& e : entries)
        if (e.id == id) return e.asset.get();
    return nullptr;
}

void ContentDatabase::AddGraphCheck(GraphCheck check) {
    // Graphs already in the cache are not checked again, so a check has to be added before the
    // graphs it concerns are loaded.
    GraphChecks().push_back(std::move(check));
}

bool ContentDatabase::IsGraphFile(const std::string& address) {
    std::string error;
    std::shared_ptr<const Value> v = LoadJson(address, error);
    return v && v->IsObject() && v->Find("entries");
}

std::shared_ptr<const AssetGraph> ContentDatabase::LoadGraph(const std::string& address, std::string& error) {
    // A failed graph is found here as null together with its stored reasons, and the file is not
    // read again.
    if (auto it = graphs_.find(address); it != graphs_.end()) {
        error = it->second.error;
        return it->second.graph;
    }
    if (RefuseCycle(address, error)) return nullptr;
    loading_.push_back(address);
    std::shared_ptr<const AssetGraph> graph = LoadGraphFile(address, error);
    loading_.pop_back();
    graphs_[address] = GraphEntry{graph, error};
    return graph;
}

std::shared_ptr<Asset> ContentDatabase::LoadGraphEntry(const std::string& address, size_t hash,
                                                       std::string& error) {
    // "data/a.json#x" has its '#' at 11, which gives the file "data/a.json" and the id "x".
    const std::string file = address.substr(0, hash), id = address.substr(hash + 1);
    std::shared_ptr<const AssetGraph> graph = LoadGraph(file, error);
    if (!graph) return nullptr;
    Asset* entry = graph->Find(id);
    if (!entry) {
        error = file + ": no entry '" + id + "' (named as '" + address + "')";
        return nullptr;
    }
    // Shares the graph's ownership, so the entry keeps its whole graph alive.
    return std::shared_ptr<Asset>(graph, entry);
}

// Works in two passes over the array: the first makes the entries, the second fills their fields.
// An element that fails the first pass leaves a null in types and adds nothing to the graph, and
// the second pass skips it.
std::shared_ptr<AssetGraph> ContentDatabase::LoadGraphFile(const std::string& address, std::string& error) {
    Value file;
    if (!ReadJson(address, file, error)) return nullptr;
    GraphReadContext ctx;
    ctx.file = address;
    const Value* entries = file.IsObject() ? file.Find("entries") : nullptr;
    if (!entries || !entries->IsArray()) {
        detail::TypeError(file, "object {\"entries\": [...]}", ctx);
        error = Join(ctx.Errors());
        return nullptr;
    }
    for (const auto& [key, v] : file.Members()) {
        if (key == "entries") continue;
        ctx.PushPath(key);
        ctx.Error("unknown key '" + key + "'");
        ctx.PopPath();
    }
    auto graph = std::make_shared<AssetGraph>();
    graph->address = address;
    // Every entry exists before any field is read, so entries may name each other freely.
    std::vector<const TypeInfo*> types(entries->Size(), nullptr);
    ctx.PushPath("entries");
    for (size_t i = 0; i < entries->Size(); ++i) {
        const Value& e = entries->At(i);
        ctx.PushIndex(i);
        const Value* id = e.IsObject() ? e.Find("id") : nullptr;
        const Value* typeName = e.IsObject() ? e.Find("type") : nullptr;
        if (!e.IsObject()) {
            detail::TypeError(e, "object {\"id\", \"type\", \"fields\"}", ctx);
        } else if (!id || !id->IsString() || id->AsString().empty() ||
                   id->AsString().find_first_of("#/") != std::string::npos) {
            ctx.PushPath("id");
            ctx.Error("every entry needs an \"id\": a non-empty string without '#' or '/'");
            ctx.PopPath();
        } else if (graph->Find(id->AsString())) {
            // Find sees only the entries made so far, so the error falls on the later of the two.
            ctx.PushPath("id");
            ctx.Error("entry id '" + id->AsString() + "' is used twice");
            ctx.PopPath();
        } else {
            for (const auto& [key, v] : e.Members())
                if (key != "id" && key != "type" && key != "fields") {
                    ctx.PushPath(key);
                    ctx.Error("unknown key '" + key + "'");
                    ctx.PopPath();
                }
            const TypeInfo* type = typeName && typeName->IsString() ? TypeRegistry::Find(typeName->AsString()) : nullptr;
            ctx.PushPath("type");
            if (!typeName || !typeName->IsString()) {
                ctx.Error("missing \"type\" naming the asset type");
            } else if (!type || type->Kind() != TypeKind::Asset) {
                ctx.Error("unknown asset type '" + typeName->AsString() + "'");
            } else if (!type->createAsset || !type->fromObject) {
                ctx.Error("asset type '" + type->Name() + "' is abstract");
            } else {
                std::shared_ptr<Asset> asset = type->createAsset();
                asset->SetAddress(address + "#" + id->AsString());
                graph->entries.push_back({id->AsString(), std::move(asset)});
                types[i] = type;
            }
            ctx.PopPath();
        }
        ctx.PopPath();
    }
    // Errors from the first pass do not stop the second, so field errors are reported along with
    // them. No entry is added from here on, so references into graph->entries stay valid.
    ctx.graph = graph.get();
    // The two counters part after a rejected element: with elements 0 and 2 good and 1 rejected,
    // element 2 belongs to graph->entries[1].
    for (size_t i = 0, made = 0; i < entries->Size(); ++i) {
        if (!types[i]) continue;
        AssetGraph::Entry& entry = graph->entries[made++];
        // An entry without "fields" is allowed and keeps the values that createAsset gave it.
        if (const Value* fields = entries->At(i).Find("fields")) {
            ctx.entryId = entry.id;
            ctx.PushIndex(i);
            ctx.PushPath("fields");
            types[i]->ReadFields(types[i]->fromObject(entry.asset.get()), *fields, ctx);
            ctx.PopPath();
            ctx.PopPath();
        }
    }
    ctx.PopPath();
    // Checks see only graphs whose entries all read without error. They report through the same
    // ctx, hence the second test of Ok below.
    if (ctx.Ok())
        for (const GraphCheck& check : GraphChecks()) check(*graph, ctx);
    if (!ctx.Ok()) {
        error = Join(ctx.Errors());
        return nullptr;
    }
    // Waits until the whole graph is accepted, so an entry can rely on the fields of its
    // neighbours here. Entries are called in file order, so later ones have not had their own
    // OnLoaded yet.
    for (AssetGraph::Entry& entry : graph->entries) entry.asset->OnLoaded();
    return graph;
}

std::shared_ptr<Asset> ContentReadContext::LoadAsset(const std::string& address, const TypeInfo& type,
                                                     std::string& error) {
    // An address starting with '#' has no file part. GraphReadContext handles that form itself, so
    // it arrives here only from a file that is not a graph.
    if (address.starts_with('#')) {
        error = "{\"ref\": \"" + address.substr(1) +
                "\"} names an entry of the same graph file; this file is not one";
        return nullptr;
    }
    return ContentDatabase::Get().LoadAsset(address, type, error);
}

bool ContentReadContext::CheckTemplate(const std::string& address, std::string& error) {
    std::string why;
    fs::path path;
    // Asked before Exists, which would drop the reason for a refused address. The template is not
    // parsed here, so templates that name each other cause no recursion.
    if (!ContentDatabase::Get().Resolve(address, path, why)) {
        error = why;
        return false;
    }
    if (!ContentDatabase::Get().Exists(address)) {
        error = "no template file '" + address + "'";
        return false;
    }
    return true;
}

}  // namespace engine
