/*
 * Creates objects at run time, either from a template file or as a copy of a live object and its
 * children. The public overloads only choose the pointers for an optional pose and pass on to
 * InstantiateTemplate, which leaves the work to a ContentBuilder, or to Clone. Clone works in two
 * passes: Cloner::Copy first builds the tree of objects and bare components and records which copy
 * belongs to which original, then the fields go through a Value, written by a CloneWriter and read
 * back by a CloneReader that redirects references with that record.
 */
#include "engine/content/Instantiate.h"

#include <cstdlib>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Position and rotation are passed together or both null, as only position is tested before both
// are read.
GameObject* InstantiateTemplate(const TemplateRef& tmpl, const glm::vec3* position, const glm::quat* rotation,
                                Transform* parent, bool active) {
    World* world = World::Current();
    GT_FAIL_IF_V(!world, nullptr, "Instantiate '" << tmpl.address << "': no world");
    GT_FAIL_IF_V(tmpl.Empty(), nullptr, "Instantiate: no template given");
    ContentBuilder builder(*world);
    Ref<GameObject> root(builder.AddTemplate(tmpl.address, parent, active));
    // The pose is set before Finish wakes the objects, so an Awake already sees it.
    if (root && position) {
        root->GetTransform().SetPosition(*position);
        root->GetTransform().SetRotation(*rotation);
    }
    if (!builder.Finish()) return nullptr;
    return root.Get();  // an Awake may already have destroyed it
}

// Never an address: addresses have no control characters.
const std::string kAssetToken = "\x01asset:";

// A copy's references: into the subtree they go to the copies, elsewhere they are kept.
class CloneWriter : public WriteContext {
public:
    std::vector<const Object*> targets;
    std::vector<std::shared_ptr<Asset>> assets;

    // Passed by index, so assets made in code (no address) are shared too.
    Value AssetRef(const std::shared_ptr<Asset>& asset) override {
        if (!asset) return Value();
        assets.push_back(asset);
        return Value(kAssetToken + std::to_string(assets.size() - 1));
    }

    Value LocalRef(const Object* target) override {
        if (!target) return Value();
        Value v = Value::MakeObject();
        // Each reference gets the next index, repeats included: the first one written becomes
        // {"ref": 0}, the second {"ref": 1}.
        v.Set("ref", Value(static_cast<int64_t>(targets.size())));
        targets.push_back(target);
        return v;
    }
};

// Holds references to the writer's lists and to the map, so all of them must outlive it, and its
// indices mean something only with the writer that made the fields.
class CloneReader : public ContentReadContext {
public:
    CloneReader(const CloneWriter& writer, const std::unordered_map<const Object*, Object*>& copies)
        : targets_(writer.targets), assets_(writer.assets), copies_(copies) {}

    std::shared_ptr<Asset> LoadAsset(const std::string& address, const TypeInfo&,
                                     std::string& error) override {
        // rfind from position 0 tests for the prefix alone. The token followed by 2 gives index 2;
        // without the token the index is set to the list size, which the check below refuses.
        const size_t index = address.rfind(kAssetToken, 0) == 0
                                 ? std::strtoul(address.c_str() + kAssetToken.size(), nullptr, 10)
                                 : assets_.size();
        if (index < assets_.size()) return assets_[index];
        error = "bad asset reference while copying";
        return nullptr;
    }

    Object* ResolveLocal(const Value& ref, std::string& error) override {
        const Value* index = ref.Find("ref");
        if (!index || !index->IsInt() || index->AsInt() < 0 ||
            static_cast<size_t>(index->AsInt()) >= targets_.size()) {
            error = "bad reference while copying";
            return nullptr;
        }
        const Object* original = targets_[static_cast<size_t>(index->AsInt())];
        auto it = copies_.find(original);
        // An original without an entry was not copied, so the reference keeps pointing at the
        // original itself.
        return it != copies_.end() ? it->second : const_cast<Object*>(original);
    }
    bool CheckTemplate(const std::string&, std::string&) override { return true; }

private:
    const std::vector<const Object*>& targets_;
    const std::vector<std::shared_ptr<Asset>>& assets_;
    const std::unordered_map<const Object*, Object*>& copies_;
};

struct CloneJob {
    const Component* original;
    // A Ref, since the copy may be destroyed before its fields are filled; Clone then skips the
    // job.
    Ref<Component> copy;
    const TypeInfo* type;
};

struct Cloner {
    World& world;
    std::unordered_map<const Object*, Object*> copies;
    std::vector<CloneJob> jobs;

    // Recurses parent first: a child takes its scene from the parent copy, which therefore must
    // exist and be placed already.
    GameObject* Copy(const GameObject& src, Transform* parent) {
        GameObject* go = nullptr;
        if (parent) {
            Scene* s = parent->GetGameObject().GetScene();
            go = s ? s->CreateObject(src.GetName()) : world.CreateObject(src.GetName());
            go->GetTransform().SetParent(parent, false);
        } else {
            go = world.CreateObject(src.GetName());
        }
        if (!src.ActiveSelf()) go->SetActive(false);  // before the components arrive
        go->SetLayer(src.GetLayer());
        go->SetTag(src.GetTag());
        const Transform& st = src.GetTransform();
        Transform& t = go->GetTransform();
        t.SetLocalPosition(st.GetLocalPosition());
        t.SetLocalRotation(st.GetLocalRotation());
        t.SetLocalScale(st.GetLocalScale());
        // The transform is recorded beside the object because a field can refer to either.
        copies[&src] = go;
        copies[&st] = &t;
        for (const auto& c : src.Components()) {
            if (c.get() == &st) continue;
            const TypeInfo& type = c->GetType();
            Component* copy = type.addComponent ? go->AddComponentByType(type) : nullptr;
            if (copy && typeid(*copy) != typeid(*c)) {
                // The class did not declare its own type; a copy would be its base class.
                World::DestroyImmediate(copy);
                copy = nullptr;
            }
            if (!copy) {
                GT_LOG_WARNING("Instantiate: a component of '"
                               << src.GetName() << "' (" << type.Name()
                               << ") has no registered type of its own; not copied");
                continue;
            }
            copy->SetEnabled(c->IsEnabled());
            copies[c.get()] = copy;
            jobs.push_back(CloneJob{c.get(), Ref<Component>(copy), &type});
        }
        for (const Transform* child : st.Children()) Copy(child->GetGameObject(), &t);
        return go;
    }
};

GameObject* Clone(const GameObject& original, const glm::vec3* position, const glm::quat* rotation,
                  Transform* parent) {
    World* world = World::Current();
    GT_FAIL_IF_V(!world, nullptr, "Instantiate '" << original.GetName() << "': no world");
    // A parent below the original would put the copy among the children that Copy is still
    // walking, and the copying would feed on itself.
    GT_FAIL_IF_V(parent && parent->IsChildOf(&original.GetTransform()), nullptr,
                 "Instantiate '" << original.GetName() << "': the parent is inside the object being copied");
    // Declared outside the batch so that it can tell, after the batch has closed, whether the
    // object still exists.
    Ref<GameObject> root;
    bool ok = true;
    {
        CreationBatch batch(*world);
        Cloner cloner{*world, {}, {}};
        root = Ref<GameObject>(cloner.Copy(original, parent));
        Transform& t = root->GetTransform();
        if (position) {
            t.SetPosition(*position);
            t.SetRotation(*rotation);
        } else if (!parent) {
            // Copy has set local values only. With the original at local (1, 0, 0) under an
            // unscaled, unrotated parent at (10, 0, 0), the copy has to go to (11, 0, 0) to stand
            // in the same place.
            t.SetPosition(original.GetTransform().GetPosition());
            t.SetRotation(original.GetTransform().GetRotation());
        }
        // Fields once every copy exists, so references inside the subtree can be remapped.
        for (const CloneJob& job : cloner.jobs) {
            Component* copy = job.copy.Get();
            if (!copy || !job.type->fromObject) continue;
            CloneWriter writer;
            writer.vectorsAsObjects = false;
            const Value fields =
                job.type->WriteFields(job.type->fromObject(const_cast<Component*>(job.original)), writer);
            CloneReader reader(writer, cloner.copies);
            reader.file = "copy of " + original.GetName();
            if (!job.type->ReadFields(job.type->fromObject(copy), fields, reader)) {
                for (const auto& e : reader.Errors()) GT_LOG_ERROR("Instantiate: " << e);
                // The loop goes on after a failure so that the errors of the remaining components
                // are logged too before the copy is destroyed below.
                ok = false;
            }
        }
        if (!ok && root) World::DestroyImmediate(root.Get());
    }
    return ok ? root.Get() : nullptr;
}

}  // namespace

GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent, bool active) {
    return InstantiateTemplate(tmpl, &position, &rotation, parent, active);
}

GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent, bool active) {
    return InstantiateTemplate(tmpl, nullptr, nullptr, parent, active);
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Clone(original, &position, &rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Clone(original, nullptr, nullptr, parent);
}

}  // namespace engine
