#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

// Builds objects from their content form (scene files, templates). Every object and component
// is created first, inside one creation batch, and the fields are read after, so that a
// reference may point at an object further down the file. Nothing wakes up before Finish.
class ContentBuilder {
public:
    explicit ContentBuilder(World& world);
    ~ContentBuilder();
    ContentBuilder(const ContentBuilder&) = delete;
    ContentBuilder& operator=(const ContentBuilder&) = delete;

    // Where new root objects go; by default the world's active scene.
    void SetScene(Scene* scene);
    // Off when the caller reports the errors itself (the scene manager logs a failed load).
    void SetLogErrors(bool log);
    // The objects of a scene file {"objects": [...]}. The value must outlive Finish.
    void AddSceneObjects(const Value& file, const std::string& address);
    // One instance of a template file under parent (a root when null); inactive when !active.
    // The returned root is only valid until Finish fails.
    GameObject* AddTemplate(const std::string& address, Transform* parent, bool active);

    // Reads the fields and ends the creation batch. On any error everything built is destroyed
    // (before anything wakes up), each error is logged and false is returned.
    bool Finish();
    const std::vector<std::string>& Errors() const;
    // The errors, one per line.
    std::string ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
