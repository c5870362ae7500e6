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

void ContentDatabase::SetRoot(std::string dir) {
    root_ = std::move(dir);
    ClearCaches();
}

fs::path ContentDatabase::Root() const {
    if (!root_.empty()) return root_;
    if (const char* env = std::getenv("GRIDTOWN_CONTENT_DIR"); env && *env) return env;
#ifdef GRIDTOWN_SOURCE_CONTENT_DIR
    return GRIDTOWN_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

bool ContentDatabase::Resolve(std::string_view address, fs::path& out, std::string& error) const {
    if (!CheckAddressText(address, error)) return false;
    const fs::path root = Root();
    fs::path path = root / fs::path(std::string(address));
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // A symbolic link inside content/ must not lead out of it.
        const fs::path realRoot = fs::weakly_canonical(root, ec);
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
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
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
        if (!Resolve(folder, dir, error)) return out;
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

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
        if (std::find(loading_.begin(), loading_.end(), address) != loading_.end()) {
            std::string chain;
            for (const auto& a : loading_) chain += a + " -> ";
            error = address + ": assets refer to each other in a cycle: " + chain + address;
            return nullptr;
        }
        loading_.push_back(address);
        asset = LoadAssetFile(address, error);
        loading_.pop_back();
        assets_[address] = AssetEntry{asset, error};
        if (!asset) return nullptr;
    }
    if (!asset->GetType().IsA(type)) {
        error = address + ": holds a " + asset->GetType().Name() + ", not a " + type.Name();
        return nullptr;
    }
    return asset;
}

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
    asset->SetAddress(address);
    if (const Value* fields = file.Find("fields")) {
        ctx.PushPath("fields");
        type->ReadFields(type->fromObject(asset.get()), *fields, ctx);
        ctx.PopPath();
    }
    if (!ctx.Ok()) {
        error = Join(ctx.Errors());
        return nullptr;
    }
    asset->OnLoaded();
    return asset;
}

void ContentDatabase::StartLoad(const std::string& address) {
    std::string error;
    if (!LoadAsset(address, Asset::StaticType(), error)) GT_LOG_ERROR(error);
}

bool ContentDatabase::IsLoading(const std::string&) const {
    return false;
}

std::shared_ptr<Asset> ContentDatabase::GetLoaded(const std::string& address) const {
    auto it = assets_.find(address);
    return it == assets_.end() ? nullptr : it->second.asset;
}

void ContentDatabase::ClearCaches() {
    json_.clear();
    assets_.clear();
}

std::shared_ptr<Asset> ContentReadContext::LoadAsset(const std::string& address, const TypeInfo& type,
                                                     std::string& error) {
    return ContentDatabase::Get().LoadAsset(address, type, error);
}

bool ContentReadContext::CheckTemplate(const std::string& address, std::string& error) {
    std::string why;
    fs::path path;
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
