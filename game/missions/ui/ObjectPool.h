#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Copies of one selection-screen row, its template loaded from the selection rows folder.
struct PoolElement {
    GT_RECORD(PoolElement)
public:
    std::vector<engine::Ref<engine::GameObject>> ListObjects;
    int amount = 0;
    engine::Ref<engine::GameObject> obj;

    // link names a row under ObjectPool::kRowsFolder. The template and its copies go under parent,
    // all inactive; a row that does not load leaves the pool empty, with one error line.
    void CreatePooling(const std::string& link, engine::Transform* parent);
    // The first inactive copy, else a new inactive copy; null when the template did not load.
    engine::GameObject* GetPooledObject();

private:
    engine::Transform* parent_ = nullptr;
};

// The in-game selection screens' row pools, filled at start. Nothing asks them for rows yet.
class ObjectPool : public engine::Component {
    GT_TYPE(ObjectPool, engine::Component)
public:
    static constexpr const char* kRowsFolder = "ui/selection/";
    static ObjectPool* Instance();

    PoolElement TypeItemUI;
    PoolElement ItemUI;
    PoolElement TypeItemTransportUI;
    PoolElement ItemTransportUI;
    PoolElement ItemPlayerUI;

protected:
    void Awake() override;
};
