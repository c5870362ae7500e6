#pragma once
#include "engine/core/Ref.h"

// The vehicle-navigation hint as the pre-game routine sees it; implemented by the hint module.
class INavigationHint {
public:
    virtual ~INavigationHint() = default;
    virtual bool IsFinishVehicleNavigation() const = 0;

    // Null while the scene has no hint module.
    static INavigationHint* Instance() { return instance_.Get(); }
    static void SetInstance(INavigationHint* hint) { instance_ = engine::Ref<INavigationHint>(hint); }

private:
    static inline engine::Ref<INavigationHint> instance_;
};
