/*
 * Holds the table of built-in shaders, the mapping from property names to integer ids, and the
 * value store keyed by those ids. PropertyToID hands out ids as names first appear, and the
 * ShaderIds constants register the engine's own names at start-up. PropertySheet keeps its entries
 * sorted by id: the setters go through Slot, which finds or inserts, and the getters through Find,
 * which only looks.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
// An id is the name's index in names, and ids maps back; entries are never removed, so an id stays
// valid for the whole run.
struct PropertyTable {
    std::vector<std::string> names;
    std::unordered_map<std::string, int> ids;
};
// Created on first use, since the ShaderIds constants below already need it during static
// initialisation.
PropertyTable& Properties() {
    static PropertyTable t;
    return t;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& t = Properties();
    std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    // The next id is the current count: with three names known, a new one gets 3.
    int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(std::move(key), id);
    return id;
}

// Unknown ids give an empty string. The reference points into a vector that PropertyToID may
// reallocate, so copy the name before registering more.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    auto& t = Properties();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : none;
}

namespace ShaderIds {
// Set during static initialisation, so static initialisers in other source files cannot rely on
// these values yet.
const int MainTex = Shader::PropertyToID("_MainTex");
const int Color = Shader::PropertyToID("_Color");
const int MainTexST = Shader::PropertyToID("_MainTex_ST");
const int DecalTex = Shader::PropertyToID("_DecalTex");
const int DecalPColor = Shader::PropertyToID("_DecalPColor");
const int DecalSColor = Shader::PropertyToID("_DecalSColor");
const int HueShift = Shader::PropertyToID("_HueShift");
const int Saturation = Shader::PropertyToID("_Saturation");
const int Brightness = Shader::PropertyToID("_Brightness");
const int Metallic = Shader::PropertyToID("_Metallic");
const int Glossiness = Shader::PropertyToID("_Glossiness");
const int EmissionColor = Shader::PropertyToID("_EmissionColor");
const int Cutoff = Shader::PropertyToID("_Cutoff");
const int Stencil = Shader::PropertyToID("_Stencil");
const int StencilComp = Shader::PropertyToID("_StencilComp");
const int StencilOp = Shader::PropertyToID("_StencilOp");
const int ColorMask = Shader::PropertyToID("_ColorMask");
}  // namespace ShaderIds

const std::vector<const Shader*>& Shader::All() {
    static const std::vector<const Shader*> all = [] {
        // Static, so the pointers handed out stay valid and shaders can be compared by address.
        // Queues 2000 and 3000 lie on either side of the 2500 limit at which DrawItems starts
        // sorting by distance.
        static const Shader shaders[] = {
            {"Gridtown/Lit", ShaderKind::Lit, BlendMode::Opaque, 2000},
            {"Gridtown/Unlit", ShaderKind::Unlit, BlendMode::Opaque, 2000},
            {"Gridtown/Transparent", ShaderKind::Transparent, BlendMode::Alpha, 3000},
            {"Gridtown/VehicleBody", ShaderKind::VehicleBody, BlendMode::Opaque, 2000},
            {"Gridtown/HairTint", ShaderKind::HairTint, BlendMode::Opaque, 2000},
            {"Gridtown/Sprite", ShaderKind::Sprite, BlendMode::Alpha, 3000},
            {"Gridtown/Particle", ShaderKind::Particle, BlendMode::Additive, 3000},
            {"Gridtown/Line", ShaderKind::Line, BlendMode::Alpha, 3000},
            {"Gridtown/Blit", ShaderKind::Blit, BlendMode::Opaque, 2000},
        };
        std::vector<const Shader*> v;
        for (const auto& s : shaders) v.push_back(&s);
        return v;
    }();
    return all;
}

const Shader* Shader::Find(std::string_view name) {
    for (const Shader* s : All())
        if (s->Name() == name) return s;
    return nullptr;
}

// Falls back to the first entry, Gridtown/Lit, and so never returns null, unlike Find.
const Shader* Shader::Get(ShaderKind kind) {
    for (const Shader* s : All())
        if (s->Kind() == kind) return s;
    return All().front();
}

// Inserts at the sorted position: with ids 2, 5 and 9, asking for 7 places it before 9. The
// returned reference holds only until the entries next change.
PropertySheet::Entry& PropertySheet::Slot(int id, Type type) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, int i) { return e.id < i; });
    if (it == entries_.end() || it->id != id) it = entries_.insert(it, Entry{id});
    // Lets go of a texture the entry no longer stands for, which would otherwise be kept alive.
    if (it->type != type) it->texture.reset();
    it->type = type;
    return *it;
}

const PropertySheet::Entry* PropertySheet::Find(int id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, int i) { return e.id < i; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void PropertySheet::SetFloat(int id, float v) {
    // Floats live in x with the rest zero, so GetVector on a float of 2 gives (2, 0, 0, 0) and
    // GetFloat on a vector gives its x.
    Slot(id, Type::Float).vector = glm::vec4(v, 0, 0, 0);
}
void PropertySheet::SetVector(int id, const glm::vec4& v) {
    Slot(id, Type::Vector).vector = v;
}
void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> t) {
    Slot(id, Type::Texture).texture = std::move(t);
}
void PropertySheet::SetMatrix(int id, const glm::mat4& m) {
    Slot(id, Type::Matrix).matrix = m;
}

// A missing id or a texture or matrix entry returns false and leaves out untouched, so callers can
// preset a default.
bool PropertySheet::GetFloat(int id, float& out) const {
    const Entry* e = Find(id);
    if (!e || (e->type != Type::Float && e->type != Type::Vector)) return false;
    out = e->vector.x;
    return true;
}

bool PropertySheet::GetVector(int id, glm::vec4& out) const {
    const Entry* e = Find(id);
    if (!e || (e->type != Type::Float && e->type != Type::Vector)) return false;
    out = e->vector;
    return true;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(int id) const {
    const Entry* e = Find(id);
    return e && e->type == Type::Texture ? e->texture : nullptr;
}

bool PropertySheet::Remove(int id) {
    auto n = std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    return n > 0;
}

// Pairwise comparison is enough because both lists are sorted by id, whatever order the values
// were set in. Textures are equal only if they are the same object.
bool PropertySheet::operator==(const PropertySheet& o) const {
    if (entries_.size() != o.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &a = entries_[i], &b = o.entries_[i];
        if (a.id != b.id || a.type != b.type || a.vector != b.vector || a.matrix != b.matrix ||
            a.texture != b.texture)
            return false;
    }
    return true;
}

}  // namespace engine
