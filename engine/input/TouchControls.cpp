/*
 * Keeps named virtual axes and keys that on-screen widgets and desktop bindings both write, and
 * decides which can be read under the active rig. The static functions forward to the current
 * InputSystem's layer and give zero, false or empty results when there is none. Widget writes wait
 * in a queue until ApplyQueued, while binding values arrive as a whole through SetBound. Key edges
 * come from comparing the held state saved by BeginFrame with the one found in EndFrame, so the
 * phase calls must keep their order. Liveness is checked on reading, so a hidden control's state
 * can still change.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Looked up anew on each call, so the static functions follow whichever system is current. Null
// when there is none.
TouchControlLayer* Layer() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->Controls() : nullptr;
}
}  // namespace

float TouchControls::GetAxis(std::string_view name) {
    return Layer() ? Layer()->GetAxis(name) : 0.0f;
}
bool TouchControls::GetKey(std::string_view name) {
    return Layer() && Layer()->GetKey(name);
}
bool TouchControls::GetKeyDown(std::string_view name) {
    return Layer() && Layer()->GetKeyDown(name);
}
bool TouchControls::GetKeyUp(std::string_view name) {
    return Layer() && Layer()->GetKeyUp(name);
}

void TouchControls::SetAxis(std::string_view name, float value) {
    if (Layer()) Layer()->QueueSetAxis(name, value);
}
void TouchControls::PressKey(std::string_view name) {
    if (Layer()) Layer()->QueuePressKey(name);
}
void TouchControls::ReleaseKey(std::string_view name) {
    if (Layer()) Layer()->QueueReleaseKey(name);
}

void TouchControls::DefineRig(const std::string& name, std::vector<std::string> axes,
                              std::vector<std::string> keys) {
    if (Layer()) Layer()->DefineRig(name, std::move(axes), std::move(keys));
}
bool TouchControls::SwitchRig(std::string_view name) {
    return Layer() && Layer()->SwitchRig(name);
}
std::string TouchControls::ActiveRig() {
    return Layer() ? Layer()->ActiveRig() : std::string();
}
std::vector<std::string> TouchControls::Rigs() {
    return Layer() ? Layer()->Rigs() : std::vector<std::string>{};
}
bool TouchControls::IsAxisLive(std::string_view name) {
    return Layer() && Layer()->IsAxisLive(name);
}
bool TouchControls::IsKeyLive(std::string_view name) {
    return Layer() && Layer()->IsKeyLive(name);
}

float TouchControlLayer::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end() || !IsAxisLive(name)) return 0;
    // The two sources are not added: bound -1 with widget 0.4 reads -1, and bound 0 with widget
    // 0.4 reads 0.4.
    return it->second.bound != 0 ? it->second.bound : it->second.widget;
}

bool TouchControlLayer::GetKey(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.Held() && IsKeyLive(name);
}
bool TouchControlLayer::GetKeyDown(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.down && IsKeyLive(name);
}
bool TouchControlLayer::GetKeyUp(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.up && IsKeyLive(name);
}

void TouchControlLayer::QueueSetAxis(std::string_view name, float value) {
    queue_.push_back({Op::SetAxis, std::string(name), value});
}
void TouchControlLayer::QueuePressKey(std::string_view name) {
    queue_.push_back({Op::Press, std::string(name)});
}
void TouchControlLayer::QueueReleaseKey(std::string_view name) {
    queue_.push_back({Op::Release, std::string(name)});
}

// Redefining the active rig changes what is live at once, but raises no RigSwitched and leaves
// widget values as they are.
void TouchControlLayer::DefineRig(const std::string& name, std::vector<std::string> axes,
                                  std::vector<std::string> keys) {
    rigs_[name] = Rig{std::move(axes), std::move(keys)};
    RebuildMembership();
}

// With no rigs left no control is listed by one, so all of them become live.
void TouchControlLayer::ClearRigs() {
    rigs_.clear();
    activeRig_.clear();
    RebuildMembership();
}

// Rebuilt from nothing because several rigs may list the same control: removing one rig's names
// could drop a name that another still needs.
void TouchControlLayer::RebuildMembership() {
    axisRigs_.clear();
    keyRigs_.clear();
    for (const auto& [name, rig] : rigs_) {
        axisRigs_.insert(rig.axes.begin(), rig.axes.end());
        keyRigs_.insert(rig.keys.begin(), rig.keys.end());
    }
}

// Suppose only rig "Car" lists the axis "Steering". It is live while "Car" is active and dead
// while no rig is, whereas an axis that no rig lists passes the first test and stays live
// throughout.
bool TouchControlLayer::Live(bool axis, std::string_view name) const {
    const auto& membership = axis ? axisRigs_ : keyRigs_;
    if (membership.find(name) == membership.end()) return true;
    auto rig = rigs_.find(activeRig_);
    if (rig == rigs_.end()) return false;
    const auto& list = axis ? rig->second.axes : rig->second.keys;
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool TouchControlLayer::IsAxisLive(std::string_view name) const {
    return Live(true, name);
}
bool TouchControlLayer::IsKeyLive(std::string_view name) const {
    return Live(false, name);
}

std::vector<std::string> TouchControlLayer::Rigs() const {
    std::vector<std::string> out;
    for (const auto& [name, rig] : rigs_) out.push_back(name);
    return out;
}

bool TouchControlLayer::SwitchRig(std::string_view name) {
    if (!name.empty() && !HasRig(name)) {
        GT_LOG_WARNING("TouchControls: no control rig named '" << name << "'");
        return false;
    }
    if (name == activeRig_) return true;
    // Must be set before the loops below, since the liveness checks read it. Controls listed by
    // both the old and the new rig stay live and keep their widget values.
    activeRig_ = std::string(name);
    // Widgets of the rig just hidden let go, silently: their controls read zero from now on anyway.
    for (auto& [axis, s] : axes_)
        if (!IsAxisLive(axis)) s.widget = 0;
    for (auto& [key, s] : keys_) {
        if (IsKeyLive(key)) continue;
        s.widget = false;
        // Clearing the edges as well means that switching back within the same frame does not
        // bring an old press back.
        s.down = s.up = false;
    }
    // Raised last, so handlers already see the new rig and the released widgets.
    TouchControls::RigSwitched.Raise(activeRig_);
    return true;
}

void TouchControlLayer::BeginFrame() {
    for (auto& [name, k] : keys_) {
        k.down = k.up = k.tapped = false;
        // Has to be saved before ApplyQueued and SetBound change the sources, or EndFrame would
        // have nothing to compare with.
        k.wasHeld = k.Held();
    }
}

void TouchControlLayer::ApplyQueued() {
    std::vector<Op> ops;
    // The swap empties the queue, so each write is applied once. Writes run in call order, and the
    // last value set for an axis wins.
    ops.swap(queue_);
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::SetAxis:
                axes_[op.name].widget = op.value;
                break;
            case Op::Press: {
                KeyState& k = keys_[op.name];
                // Only a change from released to pressed counts as a tap; pressing a widget that
                // is already held adds nothing. The flag survives a release later in the same
                // batch, which would otherwise hide the press from EndFrame.
                if (!k.widget) k.tapped = true;
                k.widget = true;
                break;
            }
            case Op::Release:
                keys_[op.name].widget = false;
                break;
        }
    }
}

void TouchControlLayer::SetBound(const std::map<std::string, float, std::less<>>& axes,
                                 const std::map<std::string, bool, std::less<>>& keys) {
    // Cleared first so that names missing from the new maps do not keep last frame's binding
    // value. Widget values are untouched.
    for (auto& [name, s] : axes_) s.bound = 0;
    for (const auto& [name, v] : axes) axes_[name].bound = v;
    for (auto& [name, k] : keys_) k.bound = false;
    for (const auto& [name, held] : keys) keys_[name].bound = held;
}

void TouchControlLayer::EndFrame() {
    for (auto& [name, k] : keys_) {
        const bool held = k.Held();
        // Comparing whole frames: one source taking over from the other is no new press.
        k.down = !k.wasHeld && (held || k.tapped);
        // For a key not held before, a press and release in one batch leaves held false and tapped
        // true, so down and up are both set. For a key held before, a release and new press in one
        // batch leaves held true, and neither is set.
        k.up = k.wasHeld ? !held : (!held && k.tapped);
    }
}

// Bindings and writes still in the queue are left alone. Called between BeginFrame and EndFrame,
// this gives a key up for a key only its widget held; called before BeginFrame, the release passes
// without one.
void TouchControlLayer::ReleaseWidgets() {
    for (auto& [name, s] : axes_) s.widget = 0;
    for (auto& [name, k] : keys_) k.widget = false;
}

}  // namespace engine
