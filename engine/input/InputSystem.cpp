/*
 * Queued events are turned into one consistent input state per frame, and that state then drives
 * the touch-controls layer. OnInput runs the stages in a fixed order: clear the per-frame values,
 * let the script add events, apply the batch, smooth the axes, then evaluate the bindings. Later
 * stages read what earlier ones wrote: axes need the final keys and mouse delta, and bindings need
 * the final axes. Held keys, the mouse position, live touches and smoothed axis values carry over
 * between frames; deltas, down/up flags and typed text do not.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

namespace {
// Non-owning; the destructor clears it, so it does not outlive the system it points to.
InputSystem* g_current = nullptr;
}

InputSystem::InputSystem() {
    g_current = this;
    SetBindings(DesktopBindings::BuiltIn());
}

InputSystem::~InputSystem() {
    // An older system destroyed after a newer one was created must not unhook the newer one.
    // Destroying the current one leaves null; there is no fallback to an earlier system.
    if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

void InputSystem::SetBindings(DesktopBindings table) {
    bindings_ = std::move(table);
    // Must be resized with the table, because axes_ and inputAxes are walked with one index.
    // Smoothed values restart at zero.
    axes_.assign(bindings_.inputAxes.size(), AxisState{});
    // Old rigs go first so that none from the previous table remains beside the new ones.
    controls_.ClearRigs();
    for (const RigDef& r : bindings_.rigs) controls_.DefineRig(r.name, r.axes, r.keys);
    if (!bindings_.defaultRig.empty()) controls_.SwitchRig(bindings_.defaultRig);
}

void InputSystem::SetScript(std::unique_ptr<ScriptedInput> script) {
    script_ = std::move(script);
}

bool InputSystem::RunScriptFile(const std::string& path) {
    auto script = std::make_unique<ScriptedInput>();
    std::string error;
    // The script is loaded into a local, so a failed load returns before script_ is touched.
    GT_FAIL_IF_V(!script->LoadFile(path, error), false, error << " (running without scripted input)");
    GT_LOG_INFO("scripted input: " << script->ActionCount() << " actions from " << path);
    SetScript(std::move(script));
    return true;
}

void InputSystem::OnInput() {
    // Only the edges are cleared; held persists until a release event arrives.
    for (KeyState& k : keys_) k.down = k.up = false;
    mouseDelta_ = glm::vec2(0.0f);
    scroll_ = glm::vec2(0.0f);
    inputString_.clear();
    BeginTouches();
    controls_.BeginFrame();

    // Feeding before the batch is taken lets actions due now count in this frame instead of the
    // next.
    if (script_) script_->Feed(*this);

    // Handlers may queue more events (a focus loss releasing keys); take the batch first.
    std::vector<InputEvent> batch;
    // The swap leaves events_ empty, so anything queued while the batch is applied waits for the
    // next frame and cannot invalidate the loop below.
    batch.swap(events_);
    for (const InputEvent& e : batch) ApplyEvent(e);

    // The public list is rebuilt without the bookkeeping fields, in the order the touches began.
    touches_.clear();
    for (const TouchState& t : touchStates_) touches_.push_back(t.touch);

    // Unscaled time keeps key axes responding when game time is slowed or stopped.
    UpdateAxes(Time::UnscaledDeltaTime());
    controls_.ApplyQueued();
    EvaluateBindings();
    controls_.EndFrame();
}

// Edges are set on changes of held and add up within a batch. A press and release in one batch
// leaves held false with down and up both true; a held key released and pressed again also shows
// both, but with held true.
void InputSystem::SetKey(KeyCode k, bool down) {
    if (k == KeyCode::None) return;
    KeyState& s = keys_[Index(k)];
    if (down == s.held) return;  // key repeat, or a release never pressed
    s.held = down;
    (down ? s.down : s.up) = true;
}

void InputSystem::ApplyEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key:
            SetKey(e.key, e.down);
            break;
        case InputEvent::Kind::Text:
            inputString_ += e.text;
            break;
        case InputEvent::Kind::MouseButton:
            SetKey(MouseButtonKey(e.index), e.down);
            break;
        case InputEvent::Kind::MouseMove: {
            const glm::vec2 to(e.x, e.y);
            // A locked cursor may report (400, 300) again with a motion of (5, 0). Subtracting
            // positions would give 0, so a supplied delta is used instead. Deltas are summed
            // because a frame can hold several moves.
            mouseDelta_ += e.hasDelta ? glm::vec2(e.dx, e.dy) : to - mousePosition_;
            mousePosition_ = to;
            break;
        }
        case InputEvent::Kind::MouseMotion:
            mouseDelta_ += glm::vec2(e.dx, e.dy);
            break;
        case InputEvent::Kind::Wheel:
            scroll_ += glm::vec2(e.dx, e.dy);
            break;
        case InputEvent::Kind::Touch:
            ApplyTouch(e);
            break;
        case InputEvent::Kind::FocusLost:
            // Starts at 1 to skip None. SetKey ignores keys that are not held, so just the held
            // ones get an up edge.
            for (int i = 1; i < kKeyCodeCount; ++i) SetKey(static_cast<KeyCode>(i), false);
            for (TouchState& t : touchStates_) {
                if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) continue;
                // Canceled at once, even for a touch that began in this batch, so such a touch
                // never shows its Began phase.
                t.touch.phase = TouchPhase::Canceled;
                t.pendingEnd = false;
            }
            controls_.ReleaseWidgets();
            break;
    }
}

void InputSystem::BeginTouches() {
    // Ended touches have been visible for one frame by now. Removing them must come before the
    // loop below, which would otherwise have its newly ended touches erased before anyone could
    // read them.
    std::erase_if(touchStates_, [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TouchState& t : touchStates_) {
        // Remembers where the finger was at the start of the frame, which the frame's deltas are
        // measured from.
        t.lastPosition = t.touch.position;
        t.touch.deltaPosition = glm::vec2(0.0f);
        // A tap within frame N reads Began in N, takes its delayed end phase here in N+1, and is
        // erased in N+2.
        t.touch.phase = t.pendingEnd ? t.endPhase : TouchPhase::Stationary;
        t.pendingEnd = false;
    }
}

void InputSystem::ApplyTouch(const InputEvent& e) {
    const glm::vec2 pos(e.x, e.y);
    // Touches that have ended, or are waiting to, do not match. A finger id reused quickly thus
    // starts a new entry, and for a while two entries may carry the same id.
    auto it = std::find_if(touchStates_.begin(), touchStates_.end(), [&](const TouchState& t) {
        return t.touch.fingerId == e.index && !t.pendingEnd && t.touch.phase != TouchPhase::Ended &&
               t.touch.phase != TouchPhase::Canceled;
    });
    if (e.phase == TouchPhase::Began && it == touchStates_.end()) {
        TouchState t;
        t.touch.fingerId = e.index;
        t.touch.phase = TouchPhase::Began;
        t.touch.position = pos;
        t.lastPosition = pos;
        touchStates_.push_back(t);
        return;
    }
    // Moved or ended without a start: nothing to follow. Stationary is no event.
    if (it == touchStates_.end() || e.phase == TouchPhase::Stationary) return;
    it->touch.position = pos;
    // Measured from the frame start, not the previous event: moves from x 10 to 14 and then 20
    // give 10, not 6.
    it->touch.deltaPosition = pos - it->lastPosition;
    switch (e.phase) {
        case TouchPhase::Began:  // a repeated start reads as a move
        case TouchPhase::Moved:
            // Began wins over Moved within a frame, so the start stays visible although position
            // and delta already include the move.
            if (it->touch.phase != TouchPhase::Began) it->touch.phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // Overwriting Began here would hide the start of a short tap, so the end is parked
            // until BeginTouches.
            if (it->touch.phase == TouchPhase::Began) {
                it->pendingEnd = true;
                it->endPhase = e.phase;
            } else {
                it->touch.phase = e.phase;
            }
            break;
        case TouchPhase::Stationary:
            break;
    }
}

// Mouse buttons count too, since they sit in the same array. Slot 0 is None and is skipped.
bool InputSystem::AnyKey() const {
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (keys_[i].held) return true;
    return false;
}

bool InputSystem::AnyKeyDown() const {
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (keys_[i].down) return true;
    return false;
}

// An empty list gives false, so an axis with no negative keys simply never pulls that way.
bool InputSystem::AnyHeld(const std::vector<KeyCode>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return Key(k); });
}
bool InputSystem::AnyDown(const std::vector<KeyCode>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return KeyDown(k); });
}
bool InputSystem::AnyUp(const std::vector<KeyCode>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return KeyUp(k); });
}

void InputSystem::UpdateAxes(float dt) {
    for (size_t i = 0; i < axes_.size(); ++i) {
        const InputAxisDef& def = bindings_.inputAxes[i];
        AxisState& s = axes_[i];
        const float sign = def.invert ? -1.0f : 1.0f;
        switch (def.source) {
            case InputAxisDef::Source::MouseX:
                // No dt here: the mouse delta is already a distance per frame, and scaling it by
                // time would make it depend on the frame rate.
                s.value = s.raw = sign * mouseDelta_.x * def.sensitivity;
                break;
            case InputAxisDef::Source::MouseY:
                s.value = s.raw = sign * mouseDelta_.y * def.sensitivity;
                break;
            case InputAxisDef::Source::Wheel:
                s.value = s.raw = sign * scroll_.y * def.sensitivity;
                break;
            case InputAxisDef::Source::Keys: {
                // Opposite keys held together cancel to 0, and the axis then falls back by gravity
                // as if both were released.
                const float target =
                    sign * ((AnyHeld(def.positive) ? 1.0f : 0.0f) - (AnyHeld(def.negative) ? 1.0f : 0.0f));
                s.raw = target;
                if (target != 0) {
                    // Snap drops the old direction first. With value 0.5, target -1, sensitivity 3
                    // and dt 0.1, the result is -0.3; without snap it is 0.2.
                    if (def.snap && s.value * target < 0) s.value = 0;
                    s.value = def.sensitivity > 0 ? math::MoveTowards(s.value, target, def.sensitivity * dt)
                                                  : target;
                } else {
                    // A gravity of zero or less means no smoothing on release: the value drops to
                    // 0 at once. Sensitivity works the same way on the press side.
                    s.value = def.gravity > 0 ? math::MoveTowards(s.value, 0, def.gravity * dt) : 0;
                }
                break;
            }
        }
    }
}

void InputSystem::ResetAxes() {
    for (AxisState& s : axes_) s = AxisState{};
}

// Several entries may share a name, for example keys and mouse. The one furthest from zero wins,
// so -0.8 beats 0.5, and a tie keeps the earlier entry. Value and raw are chosen separately and
// may come from different entries. Both are zeroed first, so an unknown name yields 0.
bool InputSystem::FindAxis(std::string_view name, float& value, float& raw) const {
    bool found = false;
    value = raw = 0;
    for (size_t i = 0; i < axes_.size(); ++i) {
        if (bindings_.inputAxes[i].name != name) continue;
        if (!found || std::abs(axes_[i].value) > std::abs(value)) value = axes_[i].value;
        if (!found || std::abs(axes_[i].raw) > std::abs(raw)) raw = axes_[i].raw;
        found = true;
    }
    return found;
}

// Flags are merged over all entries of the name and both key directions. Releasing one of two held
// keys therefore reports up while held is still true.
bool InputSystem::FindButton(std::string_view name, bool& held, bool& down, bool& up) const {
    bool found = false;
    held = down = up = false;
    for (const InputAxisDef& def : bindings_.inputAxes) {
        if (def.name != name) continue;
        found = true;
        held = held || AnyHeld(def.positive) || AnyHeld(def.negative);
        down = down || AnyDown(def.positive) || AnyDown(def.negative);
        up = up || AnyUp(def.positive) || AnyUp(def.negative);
    }
    return found;
}

bool InputSystem::Looking() const {
    if (cursorLocked_ || bindings_.lookMode == LookMode::Always) return true;
    return Key(KeyCode::Mouse1);
}

void InputSystem::EvaluateBindings() {
    const std::string& rig = controls_.ActiveRig();
    const bool looking = Looking();
    std::map<std::string, float, std::less<>> axes;
    for (const VirtualAxisBinding& b : bindings_.virtualAxes) {
        // A binding with an empty rig applies whichever rig is active.
        if (!b.rig.empty() && b.rig != rig) continue;
        float v = 0;
        // A look binding still submits 0 while not looking, so its axis is passed on as zero
        // instead of being left out.
        if (!b.look || looking) {
            v = (AnyHeld(b.positive) ? 1.0f : 0.0f) - (AnyHeld(b.negative) ? 1.0f : 0.0f);
            float value = 0, raw = 0;
            // The smoothed value is added to the keys without clamping: a held key (1) plus an
            // axis at 0.5, with scale 2, gives 3.
            if (!b.inputAxis.empty() && FindAxis(b.inputAxis, value, raw)) v += value;
            v *= b.scale;
        }
        auto [it, fresh] = axes.emplace(b.name, v);
        // Bindings to the same virtual axis compete by magnitude and are not summed.
        if (!fresh && std::abs(v) > std::abs(it->second)) it->second = v;
    }
    std::map<std::string, bool, std::less<>> keys;
    for (const VirtualKeyBinding& b : bindings_.virtualKeys) {
        if (!b.rig.empty() && b.rig != rig) continue;
        bool held = AnyHeld(b.keys);
        bool h = false, d = false, u = false;
        if (!b.inputButton.empty() && FindButton(b.inputButton, h, d, u)) held = held || h;
        // Any held binding is enough. The lookup also creates an entry for released keys, so they
        // are passed on as false.
        keys[b.name] = keys[b.name] || held;
    }
    controls_.SetBound(axes, keys);
}

// The constructor already makes the new system current with the built-in table; the loaded table
// then replaces it. The world takes ownership, so the returned pointer must not be deleted by the
// caller.
InputSystem* InstallInput(World& world) {
    auto system = std::make_unique<InputSystem>();
    system->SetBindings(DesktopBindings::LoadFromContent());
    return world.AddSystem(std::move(system));
}

}  // namespace engine
