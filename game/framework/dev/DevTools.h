#pragma once

namespace engine {
class Component;
}

// The `--dev-tools` switch. The developer components are built into every game and placed in
// the boot scene and InitTest; without the switch they hide and do nothing.
class DevTools {
public:
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }
    // Call from Awake: false while the tools are on. Otherwise disables the component and logs,
    // once per run, how to turn them on.
    static bool Off(engine::Component& tool);

private:
    static inline bool enabled_ = false;
    static inline bool reported_ = false;
};
