#pragma once

namespace engine {
class Component;
}

// Doors, windows and the wardrobe keep their own entity id: a transfer is refused and logged.
bool RefuseIdTransfer(const engine::Component& self);
