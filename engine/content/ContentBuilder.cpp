/*
 * Builds game objects from JSON descriptions in two phases. The first walks a description depth
 * first, creates objects and components at once and notes their ids in a scope per file, but only
 * queues the reads of component fields. Finish then runs that queue in order, when the ids are
 * known, so a field may refer to an object described later. Errors gather in one shared context
 * instead of stopping the walk, and a failed build is destroyed as a whole. Add calls must
 * therefore come before Finish, and the Values they read must live until then.
 */
#include "engine/content/ContentBuilder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <unordered_map>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// The local ids of one file. A template instance's ids are also visible to the file holding the
// instance, as "<instance id>/<id>".
struct Scope {
    std::string file;
    // Maps to objects and components alike, so both share one set of ids within a file.
    std::unordered_map<std::string, Object*> ids;
};

// The values an object description may set. An empty optional means not given, which lets an
// instance replace single values of its template and leave the others alone.
struct ObjectProps {
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> euler;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;

    void Over(const ObjectProps& o) {
        if (o.name) name = o.name;
        if (o.active) active = o.active;
        if (o.layer) layer = o.layer;
        if (o.tag) tag = o.tag;
        if (o.position) position = o.position;
        // Both forms of rotation are replaced together. ApplyProps prefers the quaternion, so one
        // left over from the template would otherwise hide Euler angles given by the instance.
        if (o.euler || o.rotation) {
            euler = o.euler;
            rotation = o.rotation;
        }
        if (o.scale) scale = o.scale;
    }
};

using Keys = std::span<const std::string_view>;
constexpr std::string_view kObjectKeys[] = {"id",       "name",     "active", "layer",      "tag",
                                            "position", "rotation", "scale",  "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"id",         "name",     "active",   "layer",
                                              "tag",        "position", "rotation", "scale",
                                              "components", "children", "template", "overrides"};
constexpr std::string_view kComponentKeys[] = {"type", "id", "enabled", "fields"};
// The object values among the override keys; ApplyOverride reports them when the target turns out
// to be a component.
constexpr std::string_view kPropKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale"};
constexpr std::string_view kOverrideKeys[] = {"target", "component", "enabled",  "fields",   "name", "active",
                                              "layer",  "tag",       "position", "rotation", "scale"};
constexpr std::string_view kSceneKeys[] = {"objects"};
constexpr std::string_view kTemplateKeys[] = {"root"};

class BuildContext : public ContentReadContext {
public:
    // Set by Finish for each queued read, since the same id may name different objects in
    // different files.
    Scope* scope = nullptr;

    Object* ResolveLocal(const Value& ref, std::string& error) override {
        const Value* id = ref.Find("ref");
        if (!id || !id->IsString()) {
            error = "expected {\"ref\": \"<local id>\"}";
            return nullptr;
        }
        // Ids inside a template instance are found by their joined form, such as "car/wheel".
        if (scope)
            if (auto it = scope->ids.find(id->AsString()); it != scope->ids.end()) return it->second;
        error = "dangling reference: no object or component with id '" + id->AsString() + "' in this file";
        return nullptr;
    }
};

// A component's fields, to be read in Finish. The fields and scope pointers are not owned: the
// JSON has to stay in memory and the scope has to keep its address until then. The scope is that
// of the file which wrote the fields, which for an override is not the template's.
struct PendingRead {
    Ref<Component> target;
    const TypeInfo* type;
    const Value* fields;
    Scope* scope;
    std::string path;
};

}  // namespace

struct ContentBuilder::Impl {
    // The batch opens before the first object is created and stays open until Finish resets it.
    explicit Impl(World& w) : world(w) { batch.emplace(w); }

    World& world;
    Scene* scene = nullptr;
    std::optional<CreationBatch> batch;
    BuildContext ctx;
    std::deque<Scope> scopes;  // stable addresses: pending reads point at them
    std::vector<PendingRead> pending;
    std::vector<Ref<GameObject>> created;
    std::vector<std::shared_ptr<const Value>> keep;  // template files in use
    std::vector<std::string> templateStack;
    bool finished = false;
    bool result = false;
    bool logErrors = true;

    template <class F>
    bool At(const std::string& file, const std::string& path, F&& fn) {
        // The file is left set afterwards and only the path is popped, so reads and errors go
        // through At to carry the right location.
        ctx.file = file;
        ctx.PushPath(path);
        const bool ok = fn();
        ctx.PopPath();
        return ok;
    }

    void Fail(const std::string& file, const std::string& path, const std::string& message) {
        At(file, path, [&] {
            ctx.Error(message);
            return false;
        });
    }

    void TypeError(const Value& v, const char* expected, const std::string& file, const std::string& path) {
        At(file, path, [&] {
            detail::TypeError(v, expected, ctx);
            return false;
        });
    }

    // Reports each key that is not allowed and lets the build go on, so one run can show several
    // mistakes. obj must already be known to be an object.
    void CheckKeys(const Value& obj, Keys allowed, const std::string& file, const std::string& path) {
        for (const auto& [key, v] : obj.Members()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            // Reached when there is no "template" beside the key, because the key table for
            // instances allows it.
            if (key == "overrides")
                Fail(file, Member(path, key),
                     "\"overrides\" belong to a template instance (with \"template\")");
            else
                Fail(file, Member(path, key), "unknown key '" + key + "'");
        }
    }

    // Creates an object under parent, in the parent's scene when it has one. Without a parent it
    // goes to the chosen scene, or to wherever the world puts it, and that scene is then kept for
    // the roots that follow. Each object is recorded in created, which Finish needs to take back a
    // failed build.
    GameObject* Create(const std::string& name, Transform* parent) {
        GameObject* go = nullptr;
        if (parent) {
            Scene* s = parent->GetGameObject().GetScene();
            go = s ? s->CreateObject(name) : world.CreateObject(name);
            go->GetTransform().SetParent(parent, false);
        } else if (scene) {
            go = scene->CreateObject(name);
        } else {
            go = world.CreateObject(name);
            scene = go->GetScene();  // one build, one scene
        }
        created.emplace_back(go);
        return go;
    }

    void RegisterId(Scope& scope, const std::string& id, Object* obj, const std::string& path) {
        // The first owner of an id keeps it. Registering the same object again is fine, and
        // variants need that: a variant and its base template may both give the shared root the
        // same id.
        auto [it, added] = scope.ids.emplace(id, obj);
        if (!added && it->second != obj) Fail(scope.file, path, "duplicate id '" + id + "'");
    }

    // The "id" member of desc, when it has one; empty otherwise.
    std::string RegisterOwnId(const Value& desc, Object* obj, Scope& scope, const std::string& path) {
        const Value* v = desc.Find("id");
        if (!v) return {};
        const std::string p = Member(path, "id");
        std::string id;
        if (!At(scope.file, p, [&] { return detail::ReadString(*v, id, ctx); })) return {};
        // The slash is reserved for joining ids across an instance: an object with id "car/wheel"
        // could not be told from "wheel" inside the instance "car".
        if (id.empty() || id.find('/') != std::string::npos) {
            Fail(scope.file, p, "an id is a non-empty string without '/'");
            return {};
        }
        RegisterId(scope, id, obj, p);
        return id;
    }

    // Fills either euler or rotation and clears the other, so at most one is set. An array of
    // three numbers is read as Euler degrees and an object as a quaternion; a bad value leaves out
    // as it was.
    void ReadRotation(const Value& v, const std::string& file, const std::string& path, ObjectProps& out) {
        static const char* const kNames[] = {"x", "y", "z", "w"};
        if (v.IsArray() && v.Size() == 3) {
            float e[3] = {0, 0, 0};
            if (At(file, path, [&] { return detail::ReadFloats(v, e, 3, kNames, ctx); })) {
                out.euler = glm::vec3(e[0], e[1], e[2]);
                out.rotation.reset();
            }
            return;
        }
        if (v.IsObject()) {
            for (const char* n : kNames) {
                if (!v.Find(n)) {
                    Fail(file, path, "a rotation object needs x, y, z and w (a quaternion)");
                    return;
                }
            }
            float q[4] = {0, 0, 0, 1};
            if (!At(file, path, [&] { return detail::ReadFloats(v, q, 4, kNames, ctx); })) return;
            // The array is in x, y, z, w order, while this glm constructor takes w first.
            glm::quat r(q[3], q[0], q[1], q[2]);
            const float len = glm::length(r);
            // The negated test catches a NaN length as well as a tiny one, and the second test
            // catches components so large that the length overflows to infinity.
            if (!(len > 1e-6f) || !std::isfinite(len)) {
                Fail(file, path, "a rotation quaternion must not be zero");
                return;
            }
            // Files may hold quaternions that are not unit length: (0, 0, 0, 2) has length 2 and
            // becomes the identity.
            out.rotation = r / len;
            out.euler.reset();
            return;
        }
        TypeError(v, "[x, y, z] Euler degrees or {\"x\", \"y\", \"z\", \"w\"}", file, path);
    }

    // Sets in out only the values that are present and read without error. A bad value is reported
    // and stays empty, so the object keeps its default there while the remaining keys are still
    // read.
    void ReadProps(const Value& desc, const std::string& file, const std::string& path, ObjectProps& out) {
        static const char* const kXyz[] = {"x", "y", "z"};
        std::string s;
        bool b = false;
        if (const Value* v = desc.Find("name"))
            if (At(file, Member(path, "name"), [&] { return detail::ReadString(*v, s, ctx); })) out.name = s;
        if (const Value* v = desc.Find("active"))
            if (At(file, Member(path, "active"), [&] { return detail::ReadBool(*v, b, ctx); }))
                out.active = b;
        if (const Value* v = desc.Find("tag"))
            if (At(file, Member(path, "tag"), [&] { return detail::ReadString(*v, s, ctx); })) out.tag = s;
        if (const Value* v = desc.Find("layer")) {
            const std::string p = Member(path, "layer");
            // A layer is given by name or by number; the number must lie between 0 and kCount - 1.
            if (v->IsString()) {
                const int layer = Layers::NameToLayer(v->AsString());
                if (layer < 0)
                    Fail(file, p, "unknown layer '" + v->AsString() + "'");
                else
                    out.layer = layer;
            } else {
                int64_t i = 0;
                if (At(file, p, [&] { return detail::ReadInt(*v, i, 0, Layers::kCount - 1, ctx); }))
                    out.layer = static_cast<int>(i);
            }
        }
        glm::vec3 vec(0);
        if (const Value* v = desc.Find("position"))
            if (At(file, Member(path, "position"),
                   [&] { return detail::ReadFloats(*v, &vec.x, 3, kXyz, ctx); }))
                out.position = vec;
        if (const Value* v = desc.Find("scale")) {
            // vec may still hold the position read above, so it is set back to the neutral scale
            // first.
            vec = glm::vec3(1);
            if (At(file, Member(path, "scale"), [&] { return detail::ReadFloats(*v, &vec.x, 3, kXyz, ctx); }))
                out.scale = vec;
        }
        if (const Value* v = desc.Find("rotation")) ReadRotation(*v, file, Member(path, "rotation"), out);
    }

    // Writes the given values and leaves the others alone, so it serves new objects and overrides
    // of finished ones. Position, rotation and scale are local to the parent, which is why Create
    // attaches the parent beforehand.
    static void ApplyProps(GameObject& go, const ObjectProps& p) {
        if (p.name) go.SetName(*p.name);
        if (p.active) go.SetActive(*p.active);
        if (p.layer) go.SetLayer(*p.layer);
        if (p.tag) go.SetTag(*p.tag);
        Transform& t = go.GetTransform();
        if (p.position) t.SetLocalPosition(*p.position);
        if (p.rotation) {
            t.SetLocalRotation(*p.rotation);
        } else if (p.euler) {
            t.SetLocalEulerAngles(*p.euler);
        }
        if (p.scale) t.SetLocalScale(*p.scale);
    }

    void Queue(Component* c, const TypeInfo* type, const Value& fields, Scope& scope,
               const std::string& path) {
        if (!fields.IsObject()) {
            TypeError(fields, "object", scope.file, path);
            return;
        }
        // Order in the queue is order of reading: a template's own fields go in before the
        // overrides of its instance, so where both set a field the override is read last.
        pending.push_back(PendingRead{Ref<Component>(c), type, &fields, &scope, path});
    }

    // Adds one component, or picks the existing Transform, then sets its enabled flag, registers
    // its id and queues its fields. An entry with a missing or unusable type is reported and
    // skipped as a whole, while the other entries of the list are still built.
    void BuildComponent(const Value& desc, GameObject& go, Scope& scope, const std::string& path) {
        if (!desc.IsObject()) {
            TypeError(desc, "object", scope.file, path);
            return;
        }
        CheckKeys(desc, kComponentKeys, scope.file, path);
        const Value* typeName = desc.Find("type");
        const std::string typePath = Member(path, "type");
        if (!typeName) {
            Fail(scope.file, path, "missing \"type\" naming the component type");
            return;
        }
        if (!typeName->IsString()) {
            TypeError(*typeName, "string", scope.file, typePath);
            return;
        }
        // The registry may also hold types that are not components, so the kind is checked along
        // with the name.
        const TypeInfo* type = TypeRegistry::Find(typeName->AsString());
        if (!type || type->Kind() != TypeKind::Component) {
            Fail(scope.file, typePath, "unknown component type '" + typeName->AsString() + "'");
            return;
        }
        Component* comp = nullptr;
        if (type == &Transform::StaticType()) {
            comp = &go.GetTransform();  // every object has one; the entry names it or sets its fields
        } else if (type->IsAbstract() || !type->addComponent || !type->fromObject ||
                   type == &Component::StaticType()) {
            Fail(scope.file, typePath, "component type '" + type->Name() + "' is abstract");
            return;
        } else if (!(comp = go.AddComponentByType(*type))) {
            Fail(scope.file, typePath, "could not add a " + type->Name());
            return;
        }
        if (const Value* v = desc.Find("enabled")) {
            bool enabled = true;
            const std::string p = Member(path, "enabled");
            if (At(scope.file, p, [&] { return detail::ReadBool(*v, enabled, ctx); })) {
                if (comp == &go.GetTransform() && !enabled)
                    Fail(scope.file, p, "a Transform cannot be disabled");
                else
                    comp->SetEnabled(enabled);
            }
        }
        // Done even if "enabled" was bad, so references to this id do not fail as well and add
        // misleading errors.
        RegisterOwnId(desc, comp, scope, path);
        if (const Value* fields = desc.Find("fields"))
            Queue(comp, type, *fields, scope, Member(path, "fields"));
    }

    // Adds the components and then the children of a description. An instance uses it too, where
    // the entries come on top of what its template made and their ids belong to the file holding
    // the instance.
    void BuildParts(const Value& desc, GameObject& go, Scope& scope, const std::string& path) {
        if (const Value* comps = desc.Find("components")) {
            const std::string p = Member(path, "components");
            if (!comps->IsArray()) {
                TypeError(*comps, "array", scope.file, p);
            } else {
                for (size_t i = 0; i < comps->Size(); ++i)
                    BuildComponent(comps->At(i), go, scope, Index(p, i));
            }
        }
        if (const Value* children = desc.Find("children")) {
            const std::string p = Member(path, "children");
            if (!children->IsArray()) {
                TypeError(*children, "array", scope.file, p);
            } else {
                // Children get no values from outside; what an instance sets directly reaches the
                // template's root alone.
                for (size_t i = 0; i < children->Size(); ++i)
                    BuildObject(children->At(i), &go.GetTransform(), scope, Index(p, i), nullptr,
                                "GameObject", false);
            }
        }
    }

    // variantRoot: desc is the root of a template file; if it is itself an instance of another
    // template (a variant), that template's ids are the variant's own.
    GameObject* BuildObject(const Value& desc, Transform* parent, Scope& scope, const std::string& path,
                            const ObjectProps* over, const std::string& defaultName, bool variantRoot) {
        if (!desc.IsObject()) {
            TypeError(desc, "object", scope.file, path);
            return nullptr;
        }
        // The file's default name is passed on only for the root of a template file, and its
        // presence is how BuildInstance knows it is building a variant.
        if (desc.Find("template"))
            return BuildInstance(desc, parent, scope, path, over, variantRoot ? &defaultName : nullptr);
        CheckKeys(desc, kObjectKeys, scope.file, path);
        ObjectProps props;
        ReadProps(desc, scope.file, path, props);
        // Merged before Create, so the object is created under its final name and active state is
        // settled before components arrive.
        if (over) props.Over(*over);
        GameObject* go = Create(props.name.value_or(defaultName), parent);
        ApplyProps(*go, props);  // inactive before any component is added
        RegisterOwnId(desc, go, scope, path);
        BuildParts(desc, *go, scope, path);
        return go;
    }

    // Loads a template file and builds its root under parent, with the values in over replacing
    // those of the file. refFile and refPath tell where the template was asked for and locate
    // errors about loading it. On success inner points to the template's scope; when the result is
    // null it must not be used.
    GameObject* BuildTemplateRoot(const std::string& address, Transform* parent, const ObjectProps& over,
                                  const std::string& refFile, const std::string& refPath, Scope*& inner) {
        // The stack holds just the templates being expanded at this moment, so using one twice
        // side by side is allowed. If A includes B and B includes A, the second A is found here
        // and the message reads "A -> B -> A".
        if (std::find(templateStack.begin(), templateStack.end(), address) != templateStack.end()) {
            std::string chain;
            for (const auto& a : templateStack) chain += a + " -> ";
            Fail(refFile, refPath, "templates include each other in a cycle: " + chain + address);
            return nullptr;
        }
        std::string error;
        std::shared_ptr<const Value> file = ContentDatabase::Get().LoadJson(address, error);
        if (!file) {
            Fail(refFile, refPath, error);
            return nullptr;
        }
        // Queued reads point into this Value, so the builder shares ownership of it instead of
        // relying on the database to keep it loaded.
        keep.push_back(file);
        if (!file->IsObject()) {
            TypeError(*file, "object {\"root\": {...}}", address, "");
            return nullptr;
        }
        CheckKeys(*file, kTemplateKeys, address, "");
        const Value* rootDesc = file->Find("root");
        if (!rootDesc) {
            Fail(address, "", "missing \"root\" object");
            return nullptr;
        }
        scopes.emplace_back();
        inner = &scopes.back();
        inner->file = address;
        templateStack.push_back(address);
        // The default name is the file name without its last extension: "props/car.json" gives
        // "car".
        GameObject* root = BuildObject(*rootDesc, parent, *inner, "root", &over,
                                       std::filesystem::path(address).stem().string(), true);
        templateStack.pop_back();
        return root;
    }

    // Builds a description that has a "template": first the template's root with this
    // description's values laid over it, then the ids, the extra parts and the overrides.
    // variantName is null unless the description is itself the root of a template file.
    GameObject* BuildInstance(const Value& desc, Transform* parent, Scope& outer, const std::string& path,
                              const ObjectProps* over, const std::string* variantName) {
        const bool variantRoot = variantName != nullptr;
        CheckKeys(desc, kInstanceKeys, outer.file, path);
        std::string address;
        const std::string templatePath = Member(path, "template");
        if (!At(outer.file, templatePath,
                [&] { return detail::ReadString(*desc.Find("template"), address, ctx); }))
            return nullptr;
        ObjectProps props;
        ReadProps(desc, outer.file, path, props);
        if (variantRoot && !props.name) props.name = *variantName;  // a variant is named after its own file
        // Values passed in from further out replace the ones given here. For a variant in
        // car_red.json with no name of its own, the name is "car_red", but an instance that names
        // it "Hero" gets "Hero".
        if (over) props.Over(*over);
        Scope* inner = nullptr;
        GameObject* root = BuildTemplateRoot(address, parent, props, outer.file, templatePath, inner);
        if (!root) return nullptr;
        const std::string id = RegisterOwnId(desc, root, outer, path);
        // Joined ids build up level by level: "hub" inside "wheel" is "wheel/hub" in the car
        // template and "car/wheel/hub" in the scene. A variant also takes over the plain ids, so
        // its users can address the base template's objects without knowing about the base. An
        // instance without an id keeps its inner ids out of reach of references from the outer
        // file.
        for (const auto& [innerId, obj] : inner->ids) {
            if (!id.empty()) RegisterId(outer, id + "/" + innerId, obj, path);
            if (variantRoot) RegisterId(outer, innerId, obj, path);
        }
        // Comes before the overrides, so an override that names a component type can also find one
        // added by this instance.
        BuildParts(desc, *root, outer, path);
        if (const Value* overrides = desc.Find("overrides")) {
            const std::string p = Member(path, "overrides");
            if (!overrides->IsArray()) {
                TypeError(*overrides, "array", outer.file, p);
            } else {
                for (size_t i = 0; i < overrides->Size(); ++i)
                    ApplyOverride(overrides->At(i), *root, *inner, outer, Index(p, i));
            }
        }
        return root;
    }

    // One entry of an instance's "overrides": object values or component fields, on the root or on
    // an object or component of the template named by its id there.
    void ApplyOverride(const Value& o, GameObject& root, Scope& inner, Scope& outer,
                       const std::string& path) {
        if (!o.IsObject()) {
            TypeError(o, "object", outer.file, path);
            return;
        }
        CheckKeys(o, kOverrideKeys, outer.file, path);
        // Without a "target" the entry applies to the root of the instance.
        Object* target = &root;
        if (const Value* t = o.Find("target")) {
            std::string id;
            const std::string p = Member(path, "target");
            if (!At(outer.file, p, [&] { return detail::ReadString(*t, id, ctx); })) return;
            // Looks in the template's scope, not in the file holding the instance: nested objects
            // are reached as "wheel/hub", and ids from this instance's own "children" are not
            // found.
            auto it = inner.ids.find(id);
            if (it == inner.ids.end()) {
                Fail(outer.file, p, "no object or component with id '" + id + "' in " + inner.file);
                return;
            }
            target = it->second;
        }
        if (const Value* c = o.Find("component")) {
            std::string name;
            const std::string p = Member(path, "component");
            if (!At(outer.file, p, [&] { return detail::ReadString(*c, name, ctx); })) return;
            auto* go = dynamic_cast<GameObject*>(target);
            const TypeInfo* type = TypeRegistry::Find(name);
            if (!go) {
                Fail(outer.file, p,
                     "\"component\" picks a component of an object; the target is a component");
                return;
            }
            if (!type || type->Kind() != TypeKind::Component) {
                Fail(outer.file, p, "unknown component type '" + name + "'");
                return;
            }
            Component* found = nullptr;
            // Takes the first match in component order, and a derived type counts as a match, so
            // naming a base type picks the first component built on it.
            for (const auto& comp : go->Components())
                if (!found && comp->GetType().IsA(*type)) found = comp.get();
            if (!found) {
                Fail(outer.file, p, "object '" + go->GetName() + "' has no " + name + " component");
                return;
            }
            target = found;
        }
        // An object takes object values and a component takes "enabled" and "fields". Keys of the
        // wrong sort are reported, and the fitting ones are still applied.
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            for (const char* key : {"enabled", "fields"})
                if (o.Find(key))
                    Fail(outer.file, Member(path, key),
                         std::string("\"") + key +
                             "\" needs a component target (\"component\" or a component id)");
            ObjectProps props;
            ReadProps(o, outer.file, path, props);
            ApplyProps(*go, props);
            return;
        }
        auto* comp = dynamic_cast<Component*>(target);
        if (!comp) return;
        for (std::string_view key : kPropKeys)
            if (o.Find(key))
                Fail(outer.file, Member(path, key), "'" + std::string(key) + "' needs an object target");
        if (const Value* v = o.Find("enabled")) {
            bool enabled = true;
            if (At(outer.file, Member(path, "enabled"), [&] { return detail::ReadBool(*v, enabled, ctx); }))
                comp->SetEnabled(enabled);
        }
        // Read after the template's own fields; references resolve in the file holding the instance.
        if (const Value* fields = o.Find("fields"))
            Queue(comp, &comp->GetType(), *fields, outer, Member(path, "fields"));
    }
};

ContentBuilder::ContentBuilder(World& world) : impl_(std::make_unique<Impl>(world)) {}

// A builder dropped without a call to Finish still completes its reads and closes the batch; after
// an earlier call this does nothing more.
ContentBuilder::~ContentBuilder() {
    Finish();
}

// Affects root objects created from now on, so it belongs before the first Add call. Objects with
// a parent go to the parent's scene instead.
void ContentBuilder::SetScene(Scene* scene) {
    impl_->scene = scene;
}

void ContentBuilder::SetLogErrors(bool log) {
    impl_->logErrors = log;
}

// Builds the top-level objects of a scene file. The queue keeps pointers into file, so the caller
// must keep it alive and unchanged until Finish has run. Each call has a scope of its own: ids may
// repeat between files, and references do not cross from one to another. A file without "objects"
// is accepted as empty.
void ContentBuilder::AddSceneObjects(const Value& file, const std::string& address) {
    Impl& m = *impl_;
    m.scopes.emplace_back();
    Scope& scope = m.scopes.back();
    scope.file = address;
    if (!file.IsObject()) {
        m.TypeError(file, "object {\"objects\": [...]}", address, "");
        return;
    }
    m.CheckKeys(file, kSceneKeys, address, "");
    const Value* objects = file.Find("objects");
    if (!objects) return;
    if (!objects->IsArray()) {
        m.TypeError(*objects, "array", address, "objects");
        return;
    }
    for (size_t i = 0; i < objects->Size(); ++i)
        m.BuildObject(objects->At(i), nullptr, scope, Index("objects", i), nullptr, "GameObject", false);
}

// Passing false for active forces the root inactive, while true leaves the template's own setting
// in place. The result is null when the template could not be built. A returned object is
// destroyed again if Finish fails, so check that result before keeping the pointer.
GameObject* ContentBuilder::AddTemplate(const std::string& address, Transform* parent, bool active) {
    ObjectProps over;
    if (!active) over.active = false;
    Scope* inner = nullptr;
    return impl_->BuildTemplateRoot(address, parent, over, "", "", inner);
}

bool ContentBuilder::Finish() {
    Impl& m = *impl_;
    // Later calls, including the one from the destructor, just repeat the first result.
    if (m.finished) return m.result;
    m.finished = true;
    for (const PendingRead& p : m.pending) {
        Component* c = p.target.Get();
        // The component may have been destroyed since it was queued; its fields are then skipped
        // without an error.
        if (!c) continue;
        m.ctx.scope = p.scope;
        m.At(p.scope->file, p.path,
             [&] { return p.type->ReadFields(p.type->fromObject(c), *p.fields, m.ctx); });
    }
    m.ctx.scope = nullptr;
    // Taken after the reads, because dangling references and bad field values only come to light
    // there.
    m.result = m.ctx.Ok();
    if (!m.result) {
        if (m.logErrors)
            for (const auto& e : m.ctx.Errors()) GT_LOG_ERROR(e);
        // Destroyed before the batch ends, so none of it ever wakes up.
        for (const auto& r : m.created)
            if (GameObject* go = r.Get()) World::DestroyImmediate(go);
    }
    // Ends the batch on both paths, after the fields are filled in or the failed objects are gone.
    m.batch.reset();
    return m.result;
}

const std::vector<std::string>& ContentBuilder::Errors() const {
    return impl_->ctx.Errors();
}

// Joins the messages with line breaks and adds none at the end; with no errors the text is empty.
std::string ContentBuilder::ErrorText() const {
    std::string out;
    for (const auto& e : impl_->ctx.Errors()) {
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

}  // namespace engine
