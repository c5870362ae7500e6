/*
 * Keeps the objects of scenes and carries scenes through loading and unloading. A scene owns its
 * objects in a list without a fixed order, beside an ordered list of roots from which the tree
 * walks start. To load, the manager finds the first source that knows the name, lets it prepare
 * data and then build objects into a new scene; async loads spread these two steps over calls of
 * Tick. Unloading takes the scene out of the manager's list at once and destroys its objects
 * later.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Scene::~Scene() {
    // Children first is not needed: the World destroys objects with callbacks before this.
    roots_.clear();
    objects_.clear();
}

GameObject* Scene::CreateObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = go.get();
    // The object remembers its slot, so Release finds it without a search.
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    roots_.push_back(raw);
    return raw;
}

// Returns a copy, so the caller may add or remove roots while going through it.
std::vector<GameObject*> Scene::RootObjects() const { return roots_; }

// Walks depth first with its own stack, so deep trees don't use up the call stack. Pushing in
// reverse keeps the natural order: roots A and B, with a1 and a2 under A, are visited as A, a1,
// a2, B. Children are read after the callback, so those it adds to the current object are visited
// too. It must not destroy objects still to be visited, nor the current one, as the stack holds
// raw pointers.
void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<Transform*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->GetTransform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        fn(t->GetGameObject());
        const auto& kids = t->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

bool Scene::VisitObjects(const std::function<bool(GameObject&)>& fn, bool activeOnly) const {
    std::vector<Transform*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->GetTransform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->GetGameObject();
        // Skips the whole subtree, because the children are pushed only further down.
        if (activeOnly && !go.ActiveInHierarchy()) continue;
        if (fn(go)) return true;
        const auto& kids = t->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return false;
}

// Gives up ownership in constant time by moving the last object into the gap: releasing B from A,
// B, C, D leaves A, D, C, with D's index now 1. Returns null when this scene doesn't own the
// object.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    const size_t i = go->sceneIndex_;
    if (i >= objects_.size() || objects_[i].get() != go) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // For the last object the slot is already empty, and writing an index through it would
    // dereference null.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    if (!go->GetTransform().GetParent()) std::erase(roots_, go);
    return out;
}

// Takes over this one object and doesn't visit its children. It is listed as a root only if it has
// no parent.
void Scene::Adopt(std::unique_ptr<GameObject> go) {
    if (!go) return;
    go->scene_ = this;
    go->sceneIndex_ = objects_.size();
    if (!go->GetTransform().GetParent()) roots_.push_back(go.get());
    objects_.push_back(std::move(go));
}

// ---- scene manager ----------------------------------------------------------------------------

namespace {
class CodeSceneSource : public SceneSource {
public:
    std::unordered_map<std::string, std::function<void(Scene&)>> builders;
    bool Has(const std::string& name) const override { return builders.count(name) > 0; }
    // Hands out a copy of the builder, so registering the name again before Build doesn't change a
    // load already prepared. A null result means failure.
    std::shared_ptr<void> Prepare(const std::string& name, std::string& error) override {
        auto it = builders.find(name);
        if (it == builders.end()) {
            error = "no code scene '" + name + "'";
            return nullptr;
        }
        return std::make_shared<std::function<void(Scene&)>>(it->second);
    }
    // Accepts only what Prepare above returned, since the cast back from void is unchecked.
    bool Build(const std::shared_ptr<void>& prepared, Scene& into, std::string&) override {
        (*std::static_pointer_cast<std::function<void(Scene&)>>(prepared))(into);
        return true;
    }
};
}  // namespace

// One queued load or unload. Loads use source, prepared and stage; unloads use dying.
struct SceneManager::Pending {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
    SceneSource* source = nullptr;
    std::shared_ptr<void> prepared;
    // 0 until the source has prepared its data, then 1 while the load waits to be built.
    int stage = 0;
    std::unique_ptr<Scene> dying;  // unloads: the scene being taken down
};

SceneManager::SceneManager(World& world) : world_(world), codeSource_(std::make_shared<CodeSceneSource>()) {
    // Being first in the list, a code scene wins over a scene of the same name from a source added
    // later.
    sources_.push_back(codeSource_);
}

// Defined here because destroying the queues needs the complete Pending type.
SceneManager::~SceneManager() = default;

void SceneManager::AddSource(std::shared_ptr<SceneSource> source) { sources_.push_back(std::move(source)); }

void SceneManager::RegisterCodeScene(const std::string& name, std::function<void(Scene&)> build) {
    static_cast<CodeSceneSource&>(*codeSource_).builders[name] = std::move(build);
}

SceneSource* SceneManager::FindSource(const std::string& name) const {
    for (const auto& s : sources_)
        if (s->Has(name)) return s.get();
    return nullptr;
}

bool SceneManager::HasScene(const std::string& name) const { return FindSource(name) != nullptr; }

Scene* SceneManager::Instantiate(const std::string& name, const std::shared_ptr<void>& prepared, SceneSource* src,
                                 LoadSceneMode mode, std::string& error) {
    if (mode == LoadSceneMode::Single) {
        // The old scenes go away at the end of this frame; their handles are invalid now.
        std::vector<Scene*> old = LoadedScenes();
        // Goes through a copied list, as BeginUnload erases from scenes_. Nobody follows these
        // unloads, so each gets a throwaway operation.
        for (Scene* s : old) BeginUnload(s, std::make_shared<AsyncOperation>());
        // Inside a component callback the caller may belong to an old scene: finish at frame end.
        if (!world_.Dispatching()) FinishUnloads();
    }
    auto scene = std::unique_ptr<Scene>(new Scene(name, nextHandle_++));
    Scene* raw = scene.get();
    // Listed while loaded_ is still false, so lookups by name and LoadedScenes pass over it until
    // the build is done.
    scenes_.push_back(std::move(scene));
    bool ok;
    {
        CreationBatch batch(world_);
        ok = src->Build(prepared, *raw, error);
        if (!ok) {
            // Clears the half-built objects through the world before the batch closes and the
            // scene itself is erased.
            world_.DestroySceneObjects(*raw);
        }
    }
    if (!ok) {
        std::erase_if(scenes_, [&](const auto& s) { return s.get() == raw; });
        return nullptr;
    }
    raw->loaded_ = true;
    if (mode == LoadSceneMode::Single || !active_) active_ = raw;
    // Raised last, so handlers find the scene loaded and the active scene settled.
    SceneLoaded.Raise(raw, mode);
    return raw;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneSource* src = FindSource(name);
    if (!src) {
        GT_LOG_ERROR("Scene '" << name << "' couldn't be loaded: no such scene");
        return nullptr;
    }
    std::string error;
    // Preparing comes before anything is unloaded, so an unknown name or a failed Prepare leaves
    // the loaded scenes as they are.
    auto prepared = src->Prepare(name, error);
    if (!prepared) {
        GT_LOG_ERROR("Scene '" << name << "' couldn't be loaded: " << error);
        return nullptr;
    }
    Scene* s = Instantiate(name, prepared, src, mode, error);
    if (!s) GT_LOG_ERROR("Scene '" << name << "' couldn't be loaded: " << error);
    return s;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->mode = mode;
    p->op = std::make_shared<AsyncOperation>();
    // May be null for an unknown name; Tick then reports the failure through the operation, so the
    // caller gets one back in either case.
    p->source = FindSource(name);
    auto op = p->op;
    loads_.push_back(std::move(p));
    return op;
}

void SceneManager::BeginUnload(Scene* scene, const std::shared_ptr<AsyncOperation>& op) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    auto p = std::make_unique<Pending>();
    p->unload = true;
    // The name is copied because SceneUnloaded is raised after the scene has been destroyed.
    p->name = scene->Name();
    p->op = op;
    p->dying = std::move(*it);
    scenes_.erase(it);
    scene->loaded_ = false;
    scene->MarkUnloading();
    // Falls back to the first scene still listed, or to none.
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    unloads_.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->loaded_) {
        GT_LOG_ERROR("Unload of a scene that is not loaded");
        // The operation comes back already finished. Completed isn't raised, since no one can have
        // subscribed yet.
        op->failed_ = true;
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    BeginUnload(scene, op);
    return op;
}

void SceneManager::FinishUnloads() {
    while (!unloads_.empty()) {
        // Taken off the queue before any callback runs. Unloads that callbacks add go to the end
        // and are finished by this same loop.
        std::unique_ptr<Pending> p = std::move(unloads_.front());
        unloads_.erase(unloads_.begin());
        world_.DestroySceneObjects(*p->dying);
        p->dying.reset();
        p->op->progress_ = 1;
        p->op->done_ = true;
        SceneUnloaded.Raise(p->name);
        p->op->Completed.Raise();
    }
}

// Makes an empty scene that counts as loaded at once, without raising SceneLoaded. It becomes
// active only when no other scene is.
Scene* SceneManager::CreateScene(const std::string& name) {
    if (GetSceneByName(name)) {
        GT_LOG_ERROR("A scene named '" << name << "' is already loaded");
        return nullptr;
    }
    auto scene = std::unique_ptr<Scene>(new Scene(name, nextHandle_++));
    Scene* raw = scene.get();
    raw->loaded_ = true;
    scenes_.push_back(std::move(scene));
    if (!active_) active_ = raw;
    return raw;
}

Scene* SceneManager::GetActiveScene() const { return active_; }
std::string SceneManager::ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    active_ = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name && s->loaded_) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

size_t SceneManager::SceneCount() const { return LoadedScenes().size(); }

// Held apart from scenes_, so a Single load doesn't unload it and lookups and counts leave it out.
Scene& SceneManager::KeptScene() {
    if (!kept_) {
        kept_ = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", nextHandle_++));
        kept_->loaded_ = true;
    }
    return *kept_;
}

bool SceneManager::Busy() const { return !loads_.empty() || !unloads_.empty(); }

// Advances the queues and is meant to run once per frame. A load called for before one Tick is
// prepared in it and built in the next at the earliest.
void SceneManager::Tick() {
    FinishUnloads();
    // Loads run one after another; the front one advances once per frame.
    while (!loads_.empty()) {
        Pending* p = loads_.front().get();
        AsyncOperation& op = *p->op;
        auto finish = [&] {
            op.progress_ = 1;
            op.done_ = true;
            // The erase frees p and its reference to the operation, so this copy keeps the
            // operation alive for the event. Neither p nor op may be used after finish().
            auto keep = p->op;
            loads_.erase(loads_.begin());
            keep->Completed.Raise();
        };
        if (p->stage == 0) {
            std::string error;
            if (p->source) p->prepared = p->source->Prepare(p->name, error);
            else error = "no such scene";
            if (!p->prepared) {
                GT_LOG_ERROR("Scene '" << p->name << "' couldn't be loaded: " << error);
                op.failed_ = true;
                op.error_ = error;
                finish();
                // A failed load costs no frame: the next one in the queue is tried at once.
                continue;
            }
            op.progress_ = 0.9f;
            p->stage = 1;
            return;
        }
        // A load held back here also holds up those queued behind it.
        if (!op.allowSceneActivation) return;
        std::string error;
        Scene* s = Instantiate(p->name, p->prepared, p->source, p->mode, error);
        if (!s) {
            GT_LOG_ERROR("Scene '" << p->name << "' couldn't be loaded: " << error);
            op.failed_ = true;
            op.error_ = error;
        } else {
            // Set before finish(), so Completed handlers can already read the scene. They run
            // after a failure too and have to check for it.
            op.scene_ = Ref<Scene>(s);
        }
        finish();
        return;
    }
}

}  // namespace engine
