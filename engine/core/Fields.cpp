/*
 * Turns Value trees into typed C++ fields and back, guided by a TypeInfo per type. ReadFields
 * looks up each key along the base chain and hands its value to the field's reader. Such readers
 * can build on the detail functions, which check the kind and report through ReadContext. The
 * context keeps a stack of path segments, so every push needs a matching pop, and it collects
 * errors instead of throwing. Polymorphic records find their type by name in a process-wide
 * registry guarded by a mutex.
 */
#include "engine/core/Fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ReadContext::PushPath(std::string_view segment) {
    path_.emplace_back(segment);
}

void ReadContext::PushIndex(size_t index) {
    // The brackets tell Path to join this segment without a dot.
    path_.push_back("[" + std::to_string(index) + "]");
}

void ReadContext::PopPath() {
    if (!path_.empty()) path_.pop_back();
}

// Segments "items", "[2]", "pos" give "items[2].pos". Empty segments are skipped, and no dot is
// put before the first one written.
std::string ReadContext::Path() const {
    std::string out;
    for (const auto& seg : path_) {
        if (seg.empty()) continue;
        if (seg.front() != '[' && !out.empty()) out += '.';
        out += seg;
    }
    return out;
}

// Builds "file: path: message", leaving out the file or the path when it is empty, so the
// separators never double up.
void ReadContext::Error(std::string_view message) {
    std::string line = file;
    const std::string path = Path();
    if (!path.empty()) line += line.empty() ? path : ": " + path;
    if (!line.empty()) line += ": ";
    line += message;
    errors_.push_back(std::move(line));
}

// This version resolves nothing. It leaves the reason in error, which ReadObjectRef then reports
// at the current path.
Object* ReadContext::ResolveLocal(const Value&, std::string& error) {
    error = "references to objects by local id only work inside content files";
    return nullptr;
}

std::shared_ptr<Asset> ReadContext::LoadAsset(const std::string& address, const TypeInfo&,
                                              std::string& error) {
    error = "cannot load asset '" + address + "' here: no content loader";
    return nullptr;
}

// This version accepts every address, so ReadTemplate stores whatever string it is given.
bool ReadContext::CheckTemplate(const std::string&, std::string&) {
    return true;
}

Value WriteContext::LocalRef(const Object*) {
    return Value();
}

Value WriteContext::AssetRef(const std::shared_ptr<Asset>& asset) {
    return detail::WriteAsset(asset.get(), *this);
}

TypeInfo::TypeInfo(std::string name, TypeKind kind, const TypeInfo* base)
    : name_(std::move(name)), kind_(kind), base_(base) {}

// Types are compared by address, so each type needs a single TypeInfo. A type counts as being
// itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

namespace {

// The chain from the root base down to `type`, each with self adjusted to that type.
template <class Ptr>
void Chain(const TypeInfo& type, Ptr self, std::vector<std::pair<const TypeInfo*, Ptr>>& out) {
    // Entries are appended most derived first, and callers that want base fields first walk the
    // result backwards. The pointer goes through toBase at each step because a base subobject need
    // not start at the same address as the derived object.
    out.clear();
    void* p = const_cast<void*>(static_cast<const void*>(self));
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        out.emplace_back(t, static_cast<Ptr>(p));
        if (t->Base()) {
            if (!t->toBase) break;  // a base without a declared conversion has no fields to reach
            p = t->toBase(p);
        }
    }
}

// Returns null when no type in the chain has the name, and then leaves owner untouched.
const FieldInfo* FindField(const TypeInfo& type, std::string_view name, const TypeInfo** owner) {
    // Most derived first, so a redeclared name reads into the derived member.
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        for (const auto& f : t->OwnFields()) {
            if (f.name == name) {
                if (owner) *owner = t;
                return &f;
            }
        }
    }
    return nullptr;
}

}  // namespace

void TypeInfo::ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const {
    std::vector<std::pair<const TypeInfo*, void*>> chain;
    Chain(*this, self, chain);
    // Walking backwards visits the root's fields before those of the derived types, which also
    // sets the order in which WriteFields emits them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : it->first->OwnFields()) fn(f, it->second);
}

void TypeInfo::ForEachField(const void* self,
                            const std::function<void(const FieldInfo&, const void*)>& fn) const {
    std::vector<std::pair<const TypeInfo*, const void*>> chain;
    Chain(*this, self, chain);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : it->first->OwnFields()) fn(f, it->second);
}

bool TypeInfo::HasField(std::string_view name) const {
    return FindField(*this, name, nullptr) != nullptr;
}

// Only keys present in obj are touched, so missing fields keep their current values. A bad field
// does not stop the loop: the rest are still read and all errors are gathered, so self may be
// partly updated when this returns false.
bool TypeInfo::ReadFields(void* self, const Value& obj, ReadContext& ctx) const {
    if (!obj.IsObject()) {
        detail::TypeError(obj, "object", ctx);
        return false;
    }
    std::vector<std::pair<const TypeInfo*, void*>> chain;
    Chain(*this, self, chain);
    bool ok = true;
    for (const auto& [key, value] : obj.Members()) {
        if (key == "$type") continue;  // read by the polymorphic codec
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = FindField(*this, key, &owner);
        // Stays null if the chain broke off before reaching the owner, since there is then no
        // valid pointer to read into. Such a field is handled like an unknown one: an error under
        // ctx.strict, otherwise skipped.
        void* target = nullptr;
        for (const auto& [t, p] : chain)
            if (t == owner) target = p;
        ctx.PushPath(key);
        if (!field || !target) {
            if (ctx.strict) {
                ctx.Error("unknown field '" + key + "' for " + name_);
                ok = false;
            }
        } else {
            // Comparing the error count afterwards shows whether the reader explained its failure,
            // so the generic message is added only when it did not.
            const size_t before = ctx.Errors().size();
            if (!field->read(target, value, ctx)) {
                // A hand-written reader may fail without saying why.
                if (ctx.Errors().size() == before) ctx.Error("invalid value for '" + key + "'");
                ok = false;
            }
        }
        ctx.PopPath();
    }
    return ok;
}

Value TypeInfo::WriteFields(const void* self, WriteContext& ctx) const {
    Value out = Value::MakeObject();
    ForEachField(self, [&](const FieldInfo& f, const void* p) { out.Set(f.name, f.write(p, ctx)); });
    return out;
}

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
};
// Built on first use, so types can register from static initializers in other source files
// whatever order those run in.
Registry& TheRegistry() {
    static Registry r;
    return r;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

// Keeps the address of info, not a copy, so info must outlive every lookup. Registering the same
// TypeInfo again is silently accepted; only a different one under a taken name is logged.
void TypeRegistry::Register(const TypeInfo& info) {
    Registry& r = TheRegistry();
    {
        // The inner block releases the mutex before the error is logged.
        std::lock_guard<std::mutex> lock(r.mutex);
        auto [it, inserted] = r.byName.emplace(info.Name(), &info);
        if (inserted || it->second == &info) return;
    }
    // The first registration stays: content keeps meaning what it meant.
    GT_LOG_ERROR("type name '" << info.Name() << "' is registered twice; the second registration is ignored");
}

// Returns a snapshot sorted by name, which the caller can walk without holding the lock.
std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<const TypeInfo*> out;
    out.reserve(r.byName.size());
    for (const auto& [name, info] : r.byName) out.push_back(info);
    return out;
}

namespace detail {

namespace {

std::string Describe(const Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Int:
        case Value::Kind::Float:
            return "number";
        default:
            return Value::KindName(v.GetKind());
    }
}

// Falls back to the raw name if demangling fails. The buffer comes from malloc and belongs to the
// caller, hence std::free, which accepts null.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = status == 0 && out ? out : name;
    std::free(out);
    // Drops the 8 characters of the leading namespace, so "engine::Transform" reads as "Transform"
    // in messages.
    if (s.rfind("engine::", 0) == 0) s.erase(0, 8);
    return s;
}

}  // namespace

void TypeError(const Value& v, const char* expected, ReadContext& ctx) {
    ctx.Error(std::string("expected ") + expected + ", got " + Describe(v));
}

bool ReadBool(const Value& v, bool& out, ReadContext& ctx) {
    if (!v.IsBool()) {
        TypeError(v, "bool", ctx);
        return false;
    }
    out = v.AsBool();
    return true;
}

// Both bounds are inclusive: with lo 0 and hi 255, 255 is stored and 256 is reported as out of
// range. On failure out keeps its old value.
bool ReadInt(const Value& v, int64_t& out, int64_t lo, int64_t hi, ReadContext& ctx) {
    if (!v.IsNumber()) {
        TypeError(v, "integer", ctx);
        return false;
    }
    if (!v.IsIntegral()) {
        ctx.Error("expected integer, got " + Value(v.AsDouble()).ToJson());
        return false;
    }
    const bool inRange =
        v.IsInt() ? v.AsInt() >= lo && v.AsInt() <= hi
                  : v.AsDouble() >= static_cast<double>(lo) && v.AsDouble() <= static_cast<double>(hi) &&
                        // INT64_MAX rounds up to 2^63 as a double, which does not fit.
                        !(hi == std::numeric_limits<int64_t>::max() && v.AsDouble() >= 0x1p63);
    if (!inRange) {
        ctx.Error("integer " + v.ToJson() + " out of range [" + std::to_string(lo) + ", " +
                  std::to_string(hi) + "]");
        return false;
    }
    out = v.AsInt();
    return true;
}

bool ReadInt(const Value& v, int64_t& out, ReadContext& ctx) {
    return ReadInt(v, out, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), ctx);
}

bool ReadDouble(const Value& v, double& out, ReadContext& ctx) {
    if (!v.IsNumber()) {
        TypeError(v, "number", ctx);
        return false;
    }
    out = v.AsDouble();
    return true;
}

bool ReadString(const Value& v, std::string& out, ReadContext& ctx) {
    if (!v.IsString()) {
        TypeError(v, "string", ctx);
        return false;
    }
    out = v.AsString();
    return true;
}

// Null clears the address, and an empty string is stored without a check. If the check fails, out
// keeps its previous address.
bool ReadTemplate(const Value& v, TemplateRef& out, ReadContext& ctx) {
    if (v.IsNull()) {
        out.address.clear();
        return true;
    }
    if (!v.IsString()) {
        TypeError(v, "template address", ctx);
        return false;
    }
    std::string error;
    if (!v.AsString().empty() && !ctx.CheckTemplate(v.AsString(), error)) {
        ctx.Error(error);
        return false;
    }
    out.address = v.AsString();
    return true;
}

// Accepts an array of exactly n numbers or an object keyed by names. Bad elements are reported and
// skipped while the good ones are still stored: with n = 3, [1, "a", 3] sets out[0] and out[2],
// leaves out[1] alone, reports the error at [1] and returns false.
bool ReadFloats(const Value& v, float* out, int n, const char* const* names, ReadContext& ctx) {
    bool ok = true;
    if (v.IsArray()) {
        if (v.Size() != static_cast<size_t>(n)) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + std::to_string(v.Size()));
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const Value& e = v.At(static_cast<size_t>(i));
            if (!e.IsNumber()) {
                ctx.PushIndex(static_cast<size_t>(i));
                TypeError(e, "number", ctx);
                ctx.PopPath();
                ok = false;
                continue;
            }
            out[i] = static_cast<float>(e.AsDouble());
        }
        return ok;
    }
    if (v.IsObject()) {
        // Missing members keep the current value, as missing fields do.
        for (const auto& [key, e] : v.Members()) {
            int index = -1;
            for (int i = 0; i < n; ++i)
                if (key == names[i]) index = i;
            ctx.PushPath(key);
            if (index < 0) {
                if (ctx.strict) {
                    ctx.Error("unknown member '" + key + "'");
                    ok = false;
                }
            } else if (!e.IsNumber()) {
                TypeError(e, "number", ctx);
                ok = false;
            } else {
                out[index] = static_cast<float>(e.AsDouble());
            }
            ctx.PopPath();
        }
        return ok;
    }
    // Held in a named string so that the pointer from c_str() stays valid during the call.
    std::string expected = "array of " + std::to_string(n) + " numbers or object";
    TypeError(v, expected.c_str(), ctx);
    return false;
}

// Writes either of the two shapes that ReadFloats accepts, chosen by ctx.vectorsAsObjects.
Value WriteFloats(const float* in, int n, const char* const* names, WriteContext& ctx) {
    Value out = ctx.vectorsAsObjects ? Value::MakeObject() : Value::MakeArray();
    for (int i = 0; i < n; ++i) {
        if (ctx.vectorsAsObjects) {
            out.Set(names[i], Value(in[i]));
        } else {
            out.Push(Value(in[i]));
        }
    }
    return out;
}

// Tries the resolved target itself first, then the object that owns a target component, then the
// components of a target object. The accepts callback decides each match. Because out is cleared
// up front, every failure leaves it null, while a null value is a valid empty reference.
bool ReadObjectRef(const Value& v, Object*& out, const std::function<bool(Object*)>& accepts,
                   const char* typeName, ReadContext& ctx) {
    out = nullptr;
    if (v.IsNull()) return true;
    // The id serves the error messages; ResolveLocal gets the whole value.
    const Value* id = v.IsObject() ? v.Find("ref") : nullptr;
    if (!id) {
        TypeError(v, "{\"ref\": local id} or null", ctx);
        return false;
    }
    std::string error;
    Object* target = ctx.ResolveLocal(v, error);
    if (!target) {
        ctx.Error(error.empty() ? "reference " + id->ToJson() + " did not resolve" : error);
        return false;
    }
    if (accepts(target)) {
        out = target;
        return true;
    }
    // An object id stands for the object's first component of the wanted type, and a component
    // id for its object when a game object is wanted.
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target))
            if (accepts(&c->GetGameObject())) {
                out = &c->GetGameObject();
                return true;
            }
    if (go) {
        // The first accepted component in list order wins, so a reference by object id cannot pick
        // out a later one of the same type.
        for (const auto& c : go->Components()) {
            if (accepts(c.get())) {
                out = c.get();
                return true;
            }
        }
        ctx.Error("reference " + id->ToJson() + ": object '" + go->GetName() + "' has no " +
                  Demangle(typeName) + " component");
        return false;
    }
    std::string actual = "an object";
    if (auto* c = dynamic_cast<Component*>(target)) actual = "a " + c->GetType().Name();
    ctx.Error("reference " + id->ToJson() + " is " + actual + ", not a " + Demangle(typeName));
    return false;
}

// Creates the record named by "$type" and fills it from the same object. The result is moved to
// out only after every field has been read, so a failure leaves out empty instead of holding a
// half-read record.
bool ReadPolymorphic(const Value& v, std::unique_ptr<Record>& out, const TypeInfo& base, ReadContext& ctx) {
    out.reset();
    if (v.IsNull()) return true;
    if (!v.IsObject()) {
        TypeError(v, "object", ctx);
        return false;
    }
    const Value* typeName = v.Find("$type");
    if (!typeName || !typeName->IsString()) {
        ctx.Error("missing \"$type\" naming a " + base.Name());
        return false;
    }
    // Puts "$type" in the path of the errors below. It is popped before the fields are read, so
    // their paths do not run through it.
    ctx.PushPath("$type");
    const TypeInfo* type = TypeRegistry::Find(typeName->AsString());
    bool ok = false;
    if (!type || type->Kind() != TypeKind::Record) {
        ctx.Error("unknown record type '" + typeName->AsString() + "'");
    } else if (!type->IsA(base)) {
        ctx.Error("type '" + type->Name() + "' is not a " + base.Name());
    } else if (!type->createRecord || !type->fromRecord) {
        // A type needs both functions here: one makes the instance, the other gives the pointer
        // that ReadFields works on.
        ctx.Error("type '" + type->Name() + "' is abstract");
    } else {
        ok = true;
    }
    ctx.PopPath();
    if (!ok) return false;
    std::unique_ptr<Record> r = type->createRecord();
    // The early return also destroys the partly filled record, which r still owns.
    if (!type->ReadFields(type->fromRecord(r.get()), v, ctx)) return false;
    out = std::move(r);
    return true;
}

// Puts the type name under "$type", where ReadPolymorphic looks for it, beside the record's own
// fields. A type without fromRecord writes the name alone.
Value WritePolymorphic(const Record* r, WriteContext& ctx) {
    if (!r) return Value();
    const TypeInfo& type = r->GetType();
    Value out = Value::MakeObject();
    out.Set("$type", type.Name());
    if (!type.fromRecord) return out;
    // The const_cast is there because fromRecord is given a non-const pointer; WriteFields takes
    // the result as const.
    Value fields = type.WriteFields(type.fromRecord(const_cast<Record*>(r)), ctx);
    for (const auto& [k, val] : fields.Members()) out.Set(k, val);
    return out;
}

// Null and the empty string both mean no asset and succeed with an empty pointer. The other
// outcomes without an asset report an error and return false.
bool ReadAsset(const Value& v, std::shared_ptr<Asset>& out, const TypeInfo& type, ReadContext& ctx) {
    out.reset();
    if (v.IsNull() || (v.IsString() && v.AsString().empty())) return true;
    // {"ref": "id"} names an entry of the same graph file; the loader resolves it as "#id".
    const Value* ref = v.IsObject() && v.Size() == 1 ? v.Find("ref") : nullptr;
    if (!v.IsString() && !(ref && ref->IsString() && !ref->AsString().empty())) {
        TypeError(v, "asset address", ctx);
        return false;
    }
    const std::string address = ref ? "#" + ref->AsString() : v.AsString();
    std::string error;
    std::shared_ptr<Asset> a = ctx.LoadAsset(address, type, error);
    if (!a) {
        ctx.Error(error.empty() ? "asset '" + address + "' did not load" : error);
        return false;
    }
    // The loaded asset's actual type is checked here as well, so out never receives an asset of an
    // unrelated type even though LoadAsset was told which one is wanted.
    if (!a->GetType().IsA(type)) {
        ctx.Error("asset '" + address + "' is a " + a->GetType().Name() + ", not a " + type.Name());
        return false;
    }
    out = std::move(a);
    return true;
}

// An asset without an address cannot be named in content, so it is written the same way as no
// asset at all.
Value WriteAsset(const Asset* a, WriteContext&) {
    if (!a || a->Address().empty()) return Value();
    return Value(a->Address());
}

}  // namespace detail

GT_DEFINE_TYPE(Record, "Record") {}
GT_DEFINE_TYPE(Asset, "Asset") {}

}  // namespace engine
