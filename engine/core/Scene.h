#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class World;

// A loaded scene: owns its objects. Handles to a scene (Ref<Scene>) read null once its unload
// has started.
class Scene : public Object {
public:
    ~Scene() override;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    int Handle() const { return handle_; }

    // A new root object in this scene (active, at the origin).
    GameObject* CreateObject(std::string name = "GameObject");
    // Root objects in creation order (sibling order of the roots).
    std::vector<GameObject*> RootObjects() const;
    // Every object of the scene, parents before children, in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    // The same walk until fn returns true (then true); activeOnly leaves out inactive objects
    // with their whole subtree, so pooled hierarchies cost nothing to searches.
    bool VisitObjects(const std::function<bool(GameObject&)>& fn, bool activeOnly) const;
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class World;
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) { SetName(name_); }

    std::unique_ptr<GameObject> Release(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);
    void MarkUnloading() { Sever(); }

    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;  // flat; hierarchy lives in the transforms
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload. Loads stop at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    // Raised once when the operation completes.
    Event<> Completed;
    // The scene the load produced (null until done, or when it failed).
    Ref<Scene> GetScene() const { return scene_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    Ref<Scene> scene_;
};

// Fills a scene from somewhere (content files, code). The first call prepares (reads files;
// may be slow), the second builds the objects inside a creation batch.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Has(const std::string& name) const = 0;
    // Returns an opaque prepared form, or null with an error.
    virtual std::shared_ptr<void> Prepare(const std::string& name, std::string& error) = 0;
    virtual bool Build(const std::shared_ptr<void>& prepared, Scene& into, std::string& error) = 0;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // Where scenes come from; several sources are asked in order. Code scenes (tests, demos)
    // are registered with RegisterCodeScene.
    void AddSource(std::shared_ptr<SceneSource> source);
    void RegisterCodeScene(const std::string& name, std::function<void(Scene&)> build);
    bool HasScene(const std::string& name) const;

    // Synchronous load: done when it returns (creation callbacks included). Null on failure.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Asynchronous: prepares over the next frames; never null (a failed operation completes
    // with Failed() set and an error in the log).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // The scene's handle turns invalid at once; objects are destroyed over the next frame.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    // A new, empty scene (the run-time scene of a mini-game, say). Null when the name is taken.
    Scene* CreateScene(const std::string& name);

    Scene* GetActiveScene() const;
    std::string ActiveSceneName() const;
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes in load order; the keep-across-loads scene is not among them.
    std::vector<Scene*> LoadedScenes() const;
    size_t SceneCount() const;
    // Holds objects kept across loads (created on first use).
    Scene& KeptScene();

    Event<const std::string&> SceneUnloaded;  // the scene's name
    Event<Scene*, LoadSceneMode> SceneLoaded;

    // Frame work: advances pending loads and unloads. Called by the World at frame start.
    void Tick();
    // Completes the unloads that were started (World calls it at the end of each frame).
    void FinishUnloads();
    bool Busy() const;

private:
    struct Pending;
    Scene* Instantiate(const std::string& name, const std::shared_ptr<void>& prepared, SceneSource* src,
                       LoadSceneMode mode, std::string& error);
    SceneSource* FindSource(const std::string& name) const;
    void BeginUnload(Scene* scene, const std::shared_ptr<AsyncOperation>& op);

    World& world_;
    std::vector<std::shared_ptr<SceneSource>> sources_;
    std::shared_ptr<SceneSource> codeSource_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    std::vector<std::unique_ptr<Pending>> loads_;
    std::vector<std::unique_ptr<Pending>> unloads_;
};

}  // namespace engine
