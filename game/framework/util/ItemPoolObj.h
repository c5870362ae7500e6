#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class ItemPoolObj;
// A pool's free list, shared by the pool and the members it made.
using PoolList = std::vector<engine::Ref<ItemPoolObj>>;

// Base of everything a Pooling hands out.
class ItemPoolObj : public engine::Component {
    GT_TYPE(ItemPoolObj, engine::Component)
public:
    static constexpr float kReleaseDelay = 0.1f;

    // True while the member is free; whoever takes it into use clears it.
    bool isRelease = false;

    // Remembers the free list, marks the member free and switches its object off.
    void Init(std::shared_ptr<PoolList> list);
    // Marks the member free; an active member goes back to the end of its free list 0.1 s later
    // and is switched off. A member already free, or already on its way back, is left alone, so
    // it is never listed twice.
    virtual void Release();

    const std::shared_ptr<PoolList>& listItem() const { return listItem_; }

protected:
    void OnDisable() override { releasing_ = false; }

private:
    engine::Routine GiveBack();

    std::shared_ptr<PoolList> listItem_;
    bool releasing_ = false;
};
