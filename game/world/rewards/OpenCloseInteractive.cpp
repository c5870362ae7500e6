#include "game/world/rewards/OpenCloseInteractive.h"

#include "engine/core/Time.h"
#include "game/world/rewards/RefuseIdTransfer.h"

GT_DEFINE_TYPE(OpenCloseInteractive, "OpenCloseInteractive") {
    t.Field("interactTime", &OpenCloseInteractive::interactTime);
}

bool OpenCloseInteractive::TransferID(Entity*) {
    return RefuseIdTransfer(*this);
}

void OpenCloseInteractive::OnInteract(Interactor*) {
    if (_currentTime > 0) return;
    _isOpen = !_isOpen;
    // A tiny positive time still runs one frame of the move.
    _currentTime = interactTime > 0 ? interactTime : 1e-6f;
    _currentDelta = 0;
}

void OpenCloseInteractive::Update() {
    if (_currentTime <= 0) return;
    const float dt = engine::Time::DeltaTime();
    _currentTime -= dt;
    _currentDelta = interactTime > 0 ? _currentDelta + dt / interactTime : 1;
    if (_currentTime <= 0) {
        _currentTime = 0;
        // The last step lands on the target even when the frame times sum short of the move.
        _currentDelta = 1;
    }
    MoveToward(_currentDelta < 0 ? 0 : _currentDelta > 1 ? 1 : _currentDelta);
}
