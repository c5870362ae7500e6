#pragma once
#include "engine/core/Event.h"
#include "game/render_tools/CullableObject.h"

// A cullable that registers itself with the gameplay culling system and turns the two change
// flags into one band event: -1 once at registration, then the current LOD for each flag set
// (twice in a frame in which both changed). Listeners apply the band as a level.
class ImplCullableObject : public CullableObject {
    GT_TYPE(ImplCullableObject, CullableObject)
public:
    engine::Event<int> OnLODChangedEvt;
    bool IsInitialized() const { return isInitialized; }
    // Refused by a full culling system: stays unregistered, as without a culling system.
    bool WasRefused() const { return refused_; }

protected:
    // Fills the bounding sphere just before registration.
    virtual void OnPreAddObject() = 0;
    void LateUpdate() override;

    bool isInitialized = false;

private:
    bool refused_ = false;
};
