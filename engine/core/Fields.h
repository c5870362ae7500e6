#pragma once
// Field tables: each component, record and data asset declares its editor-set fields once
// (name, member, default via the member initialiser). Content loading, JSON records and
// validation all read the same table.
//
//   class Door : public engine::Component {
//       GT_TYPE(Door, engine::Component)
//   public:
//       float openTime = 1.5f;
//   };
//   // Door.cpp
//   GT_DEFINE_TYPE(Door, "Door") { t.Field("openTime", &Door::openTime); }
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {

class Object;
class GameObject;
class Component;
class TypeInfo;
class Asset;
class Record;

enum class TypeKind { Component, Asset, Record };

// State of one read: where we are (for messages) and how references resolve.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    std::string file;    // content address or preference key, for messages
    bool strict = true;  // unknown fields are errors (content) or ignored (saved records)

    void PushPath(std::string_view segment);
    void PushIndex(size_t index);
    void PopPath();
    // JSON path of the value being read, e.g. "objects[3].components[0].speed".
    std::string Path() const;
    // Records "file: path: message".
    void Error(std::string_view message);
    bool Ok() const { return errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

    // An object or component of the same file, by local id. Fails outside content files.
    virtual Object* ResolveLocal(const Value& ref, std::string& error);
    // A data asset by address, loaded (and cached) on first use.
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& address, const TypeInfo& type,
                                             std::string& error);
    // A template address met in a field; content files check the file exists. Passes elsewhere.
    virtual bool CheckTemplate(const std::string& address, std::string& error);

private:
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    // Saved records write Vector3 as {"x","y","z"}; content files write [x, y, z].
    bool vectorsAsObjects = true;
    // The local id of an object or component in the file being written; null when outside it.
    virtual Value LocalRef(const Object* target);
    // A data asset held by a field: its address (null when none). Copies of live objects keep
    // the asset itself, address or not.
    virtual Value AssetRef(const std::shared_ptr<Asset>& asset);
};

// A template (prefab) file, by address. Instantiated through engine/content.
struct TemplateRef {
    std::string address;
    bool Empty() const { return address.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

struct FieldInfo {
    std::string name;
    // self points at the declaring type.
    std::function<bool(void* self, const Value& v, ReadContext& ctx)> read;
    std::function<Value(const void* self, WriteContext& ctx)> write;
};

class TypeInfo {
public:
    TypeInfo(std::string name, TypeKind kind, const TypeInfo* base);

    const std::string& Name() const { return name_; }
    TypeKind Kind() const { return kind_; }
    const TypeInfo* Base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    bool IsAbstract() const { return abstract_; }

    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    // Fields of the whole chain, base first, each with the pointer adjusted to its declaring type.
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const;
    void ForEachField(const void* self, const std::function<void(const FieldInfo&, const void*)>& fn) const;
    bool HasField(std::string_view name) const;

    // Reads the members of an object value into self (self points at this type).
    bool ReadFields(void* self, const Value& obj, ReadContext& ctx) const;
    // Writes all fields, base first, in declaration order.
    Value WriteFields(const void* self, WriteContext& ctx) const;

    // Factories; null for abstract types.
    std::function<Component*(GameObject&)> addComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    std::function<std::unique_ptr<Record>()> createRecord;
    // From the Object (components, assets) or Record base to a pointer to this type.
    std::function<void*(Object*)> fromObject;
    std::function<void*(Record*)> fromRecord;
    // From a pointer to this type to a pointer to the direct base type.
    std::function<void*(void*)> toBase;

    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    void SetAbstract(bool a) { abstract_ = a; }

private:
    std::string name_;
    TypeKind kind_;
    const TypeInfo* base_;
    bool abstract_ = false;
    std::vector<FieldInfo> fields_;
};

// Every type declared with GT_DEFINE_TYPE, by name.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static void Register(const TypeInfo& info);
    static std::vector<const TypeInfo*> All();
};

// Base of records that are stored polymorphically (lists of commands, states...).
class Record {
public:
    virtual ~Record() = default;
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
};

// ---- codecs -----------------------------------------------------------------------------------

template <class T, class = void>
struct HasStaticType : std::false_type {};
template <class T>
struct HasStaticType<T, std::void_t<decltype(T::StaticType())>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

namespace detail {
bool ReadBool(const Value& v, bool& out, ReadContext& ctx);
bool ReadInt(const Value& v, int64_t& out, ReadContext& ctx);
// Also fails ("out of range") outside [lo, hi], the range of the member's type.
bool ReadInt(const Value& v, int64_t& out, int64_t lo, int64_t hi, ReadContext& ctx);
bool ReadTemplate(const Value& v, TemplateRef& out, ReadContext& ctx);
bool ReadDouble(const Value& v, double& out, ReadContext& ctx);
bool ReadString(const Value& v, std::string& out, ReadContext& ctx);
bool ReadFloats(const Value& v, float* out, int n, const char* const* names, ReadContext& ctx);
Value WriteFloats(const float* in, int n, const char* const* names, WriteContext& ctx);
bool ReadObjectRef(const Value& v, Object*& out, const std::function<bool(Object*)>& accepts,
                   const char* typeName, ReadContext& ctx);
bool ReadPolymorphic(const Value& v, std::unique_ptr<Record>& out, const TypeInfo& base, ReadContext& ctx);
Value WritePolymorphic(const Record* r, WriteContext& ctx);
bool ReadAsset(const Value& v, std::shared_ptr<Asset>& out, const TypeInfo& type, ReadContext& ctx);
Value WriteAsset(const Asset* a, WriteContext& ctx);
void TypeError(const Value& v, const char* expected, ReadContext& ctx);
}  // namespace detail

template <class T>
struct FieldCodec {
    template <class I>
    static constexpr int64_t IntLow() {
        return static_cast<int64_t>(std::numeric_limits<I>::min());
    }
    template <class I>
    static constexpr int64_t IntHigh() {
        // uint64_t members hold what an int64 can say.
        if constexpr (sizeof(I) >= sizeof(int64_t)) return std::numeric_limits<int64_t>::max();
        return static_cast<int64_t>(std::numeric_limits<I>::max());
    }

    static bool Read(const Value& v, T& out, ReadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            return detail::ReadBool(v, out, ctx);
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            int64_t i = 0;
            if (!detail::ReadInt(v, i, IntLow<U>(), IntHigh<U>(), ctx)) return false;
            out = static_cast<T>(i);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            int64_t i = 0;
            if (!detail::ReadInt(v, i, IntLow<T>(), IntHigh<T>(), ctx)) return false;
            out = static_cast<T>(i);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (!detail::ReadDouble(v, d, ctx)) return false;
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return detail::ReadString(v, out, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            static const char* const n[] = {"x", "y"};
            return detail::ReadFloats(v, &out.x, 2, n, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            static const char* const n[] = {"x", "y", "z"};
            return detail::ReadFloats(v, &out.x, 3, n, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
            static const char* const n[] = {"x", "y", "z", "w"};
            return detail::ReadFloats(v, &out.x, 4, n, ctx);
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            static const char* const n[] = {"x", "y", "z", "w"};
            float f[4] = {out.x, out.y, out.z, out.w};
            if (!detail::ReadFloats(v, f, 4, n, ctx)) return false;
            out = glm::quat(f[3], f[0], f[1], f[2]);
            return true;
        } else if constexpr (std::is_same_v<T, Color>) {
            static const char* const n[] = {"r", "g", "b", "a"};
            return detail::ReadFloats(v, &out.r, 4, n, ctx);
        } else if constexpr (std::is_same_v<T, TemplateRef>) {
            return detail::ReadTemplate(v, out, ctx);
        } else if constexpr (IsVector<T>::value) {
            if (!v.IsArray()) {
                detail::TypeError(v, "array", ctx);
                return false;
            }
            out.clear();
            out.reserve(v.Size());
            bool ok = true;
            for (size_t i = 0; i < v.Size(); ++i) {
                ctx.PushIndex(i);
                out.emplace_back();
                ok = FieldCodec<typename T::value_type>::Read(v.At(i), out.back(), ctx) && ok;
                ctx.PopPath();
            }
            return ok;
        } else if constexpr (IsRef<T>::value) {
            using Target = std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<T>().Get())>>;
            Object* obj = nullptr;
            auto accepts = [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; };
            if (!detail::ReadObjectRef(v, obj, accepts, typeid(Target).name(), ctx)) return false;
            out = obj ? T(dynamic_cast<Target*>(obj)) : T();
            return true;
        } else if constexpr (IsUniquePtr<T>::value) {
            using R = typename T::element_type;
            static_assert(std::is_base_of_v<Record, R>, "unique_ptr fields hold polymorphic records");
            std::unique_ptr<Record> r;
            if (!detail::ReadPolymorphic(v, r, R::StaticType(), ctx)) return false;
            out.reset(static_cast<R*>(r.release()));
            return true;
        } else if constexpr (IsSharedPtr<T>::value) {
            using A = typename T::element_type;
            static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields hold data assets");
            std::shared_ptr<Asset> a;
            if (!detail::ReadAsset(v, a, A::StaticType(), ctx)) return false;
            out = std::dynamic_pointer_cast<A>(a);
            return true;
        } else if constexpr (HasStaticType<T>::value) {
            if (!v.IsObject()) {
                detail::TypeError(v, "object", ctx);
                return false;
            }
            return T::StaticType().ReadFields(&out, v, ctx);
        } else {
            static_assert(sizeof(T) == 0, "no field codec for this type");
        }
    }

    static Value Write(const T& in, WriteContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            return Value(in);
        } else if constexpr (std::is_enum_v<T>) {
            return Value(static_cast<int64_t>(in));
        } else if constexpr (std::is_integral_v<T>) {
            return Value(static_cast<int64_t>(in));
        } else if constexpr (std::is_floating_point_v<T>) {
            return Value(in);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Value(in);
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            static const char* const n[] = {"x", "y"};
            return detail::WriteFloats(&in.x, 2, n, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            static const char* const n[] = {"x", "y", "z"};
            return detail::WriteFloats(&in.x, 3, n, ctx);
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
            static const char* const n[] = {"x", "y", "z", "w"};
            return detail::WriteFloats(&in.x, 4, n, ctx);
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            static const char* const n[] = {"x", "y", "z", "w"};
            const float f[4] = {in.x, in.y, in.z, in.w};
            return detail::WriteFloats(f, 4, n, ctx);
        } else if constexpr (std::is_same_v<T, Color>) {
            static const char* const n[] = {"r", "g", "b", "a"};
            return detail::WriteFloats(&in.r, 4, n, ctx);
        } else if constexpr (std::is_same_v<T, TemplateRef>) {
            return Value(in.address);
        } else if constexpr (IsVector<T>::value) {
            Value arr = Value::MakeArray();
            for (const auto& e : in) arr.Push(FieldCodec<typename T::value_type>::Write(e, ctx));
            return arr;
        } else if constexpr (IsRef<T>::value) {
            return ctx.LocalRef(in.Get() ? dynamic_cast<const Object*>(in.Get()) : nullptr);
        } else if constexpr (IsUniquePtr<T>::value) {
            return detail::WritePolymorphic(in.get(), ctx);
        } else if constexpr (IsSharedPtr<T>::value) {
            return ctx.AssetRef(in);
        } else if constexpr (HasStaticType<T>::value) {
            return T::StaticType().WriteFields(&in, ctx);
        } else {
            static_assert(sizeof(T) == 0, "no field codec for this type");
        }
    }
};

// ---- type declaration -------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* self, const Value& v, ReadContext& ctx) {
            return FieldCodec<M>::Read(v, static_cast<T*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, WriteContext& ctx) {
            return FieldCodec<M>::Write(static_cast<const T*>(self)->*member, ctx);
        };
        info_.AddField(std::move(f));
        return *this;
    }

    // A field kept by hand (a property with a setter, a legacy form).
    TypeBuilder& Custom(std::string name, std::function<bool(T&, const Value&, ReadContext&)> read,
                        std::function<Value(const T&, WriteContext&)> write) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [read](void* self, const Value& v, ReadContext& ctx) {
            return read(*static_cast<T*>(self), v, ctx);
        };
        f.write = [write](const void* self, WriteContext& ctx) { return write(*static_cast<const T*>(self), ctx); };
        info_.AddField(std::move(f));
        return *this;
    }

    static const TypeInfo& Build(const char* name, void (*describe)(TypeBuilder<T>&));

private:
    TypeInfo& info_;
};

// Attaches a freshly made component (taking ownership) and runs its creation callbacks.
// Defined in GameObject.cpp, so a type's field table never depends on GameObject.h.
Component* AdoptNewComponent(GameObject& go, Component* fresh);

template <class T>
const TypeInfo& TypeBuilder<T>::Build(const char* name, void (*describe)(TypeBuilder<T>&)) {
    using Base = typename T::Super;
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) base = &Base::StaticType();
    TypeKind kind = TypeKind::Record;
    if constexpr (std::is_base_of_v<Component, T>) {
        kind = TypeKind::Component;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        kind = TypeKind::Asset;
    }
    auto* info = new TypeInfo(name, kind, base);  // lives for the program
    info->SetAbstract(std::is_abstract_v<T> || !std::is_default_constructible_v<T>);
    if constexpr (!std::is_void_v<Base>) {
        info->toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info->fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    }
    if constexpr (std::is_base_of_v<Record, T>) {
        info->fromRecord = [](Record* r) -> void* { return static_cast<T*>(r); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<Component, T>) {
            info->addComponent = [](GameObject& go) -> Component* { return AdoptNewComponent(go, new T()); };
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            info->createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
        } else if constexpr (std::is_base_of_v<Record, T>) {
            info->createRecord = []() -> std::unique_ptr<Record> { return std::make_unique<T>(); };
        }
    }
    TypeBuilder<T> builder(*info);
    describe(builder);
    TypeRegistry::Register(*info);
    return *info;
}

}  // namespace engine

#define GT_TYPE(Type, BaseType)                                                   \
public:                                                                           \
    using Super = BaseType;                                                       \
    static const ::engine::TypeInfo& StaticType();                                \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }   \
                                                                                  \
private:

// A plain record stored by value (no virtual GetType).
#define GT_RECORD(Type)                            \
public:                                            \
    using Super = void;                            \
    static const ::engine::TypeInfo& StaticType(); \
                                                   \
private:

#define GT_CAT2_(a, b) a##b
#define GT_CAT_(a, b) GT_CAT2_(a, b)

// Defines Type::StaticType and registers the type by name; the block declares the fields.
#define GT_DEFINE_TYPE(Type, Name)                                                                       \
    static void GT_CAT_(gt_describe_, __LINE__)(::engine::TypeBuilder<Type>&);                           \
    const ::engine::TypeInfo& Type::StaticType() {                                                       \
        static const ::engine::TypeInfo& info =                                                          \
            ::engine::TypeBuilder<Type>::Build(Name, &GT_CAT_(gt_describe_, __LINE__));                  \
        return info;                                                                                     \
    }                                                                                                    \
    [[maybe_unused]] static const bool GT_CAT_(gt_registered_, __LINE__) = (Type::StaticType(), true);   \
    static void GT_CAT_(gt_describe_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
