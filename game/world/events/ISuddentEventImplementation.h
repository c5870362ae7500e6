#pragma once
#include "engine/core/Ref.h"

// The warning popup of sudden events, as their manager reaches it.
class ISuddentEventImplementation {
public:
    virtual ~ISuddentEventImplementation() = default;
    // Null until one is created, and again once it is destroyed.
    static ISuddentEventImplementation* Instance() { return instance_.Get(); }
    static void SetInstance(ISuddentEventImplementation* value) { instance_ = value; }

    virtual bool IsCanActivePopup() = 0;
    virtual void ActiveFullPopup() = 0;

private:
    static engine::Ref<ISuddentEventImplementation> instance_;
};
