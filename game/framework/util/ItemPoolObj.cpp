/*
 * Moves a pooled member between use and its pool's shared free list. Init ties it to the list, and
 * Release starts a delayed routine that lists it and switches it off.
 */
#include "game/framework/util/ItemPoolObj.h"

#include <algorithm>

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(ItemPoolObj, "ItemPoolObj") {
    t.Field("isRelease", &ItemPoolObj::isRelease);
}

void ItemPoolObj::Init(std::shared_ptr<PoolList> list) {
    listItem_ = std::move(list);
    isRelease = true;
    GetGameObject().SetActive(false);
}

void ItemPoolObj::Release() {
    if (releasing_) return;
    if (listItem_ &&
        std::find(listItem_->begin(), listItem_->end(), engine::Ref<ItemPoolObj>(this)) != listItem_->end())
        return;
    isRelease = true;
    if (!GetGameObject().ActiveInHierarchy()) return;
    // Set before the routine starts, so a second Release during the delay returns early.
    releasing_ = true;
    StartRoutine(GiveBack());
}

engine::Routine ItemPoolObj::GiveBack() {
    co_await engine::WaitForSeconds(kReleaseDelay);
    releasing_ = false;
    if (listItem_) {
        engine::Ref<ItemPoolObj> self(this);
        // Checked again because the list may have changed during the wait.
        if (std::find(listItem_->begin(), listItem_->end(), self) == listItem_->end())
            listItem_->push_back(self);
    }
    GetGameObject().SetActive(false);
}
