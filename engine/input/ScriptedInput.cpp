/*
 * Turns a JSON script of timed actions into input events and feeds them to an InputSystem frame by
 * frame. Loading parses the text into a value tree, validates the elements with ActionReader, then
 * builds two index lists, one sorted by frame and one by time. Feed advances the frame counter and
 * the clock, moves a cursor along each list past the actions now due, and runs those in file
 * order. The cursors only move forward, so an action runs at most once per load. A load resets the
 * actions, cursors and clock together, so it also restarts playback.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// The line on which each object at the given bracket depth opens, in order: the actions' lines,
// since the value tree keeps no positions.
std::vector<int> ObjectLines(std::string_view text, int depth) {
    // level counts the brackets open before the current character. In [{"frame": 1}] the brace is
    // met at level 1, in {"actions": [{"frame": 1}]} at level 2, which is why the caller passes
    // depth 1 or 2. Objects nested inside an action sit deeper and are not recorded.
    std::vector<int> lines;
    int line = 1, level = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Counted before the string check, so a newline is counted wherever it stands.
        if (c == '\n') ++line;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
                if (level == depth) lines.push_back(line);
                ++level;
                break;
            case '[':
                ++level;
                break;
            case '}':
            case ']':
                --level;
                break;
            default:
                break;
        }
    }
    return lines;
}

using Action = ScriptedInput::Action;

// Member names that select the action. Exactly one of them must appear in an object, and Read
// branches on it.
constexpr std::string_view kActionKinds[] = {"key",   "virtualKey", "axis", "pointer",   "touch",
                                             "wheel", "mouseDelta", "rig",  "focusLost", "text"};

bool IsOneOf(std::string_view s, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Reads one action; on failure returns false with the reason.
class ActionReader {
public:
    // Keeps references to both arguments, so the value and the reason string must outlive the
    // reader. LoadText uses it as a temporary within one expression.
    ActionReader(const Value& v, std::string& why) : v_(v), why_(why) {}

    // Checks all member names first, then the time, then the members of the chosen kind. The
    // action may be partly filled when this fails, so the caller must discard it.
    bool Read(Action& a) {
        if (!v_.IsObject())
            return Fail(std::string("expected an object, found ") + Value::KindName(v_.GetKind()));
        std::string_view kind;
        for (const auto& [key, value] : v_.Members()) {
            const bool isKind =
                std::find(std::begin(kActionKinds), std::end(kActionKinds), key) != std::end(kActionKinds);
            if (isKind) {
                // An object such as {"frame": 1, "key": "W", "axis": "Steering"} stops here, since
                // one Action can carry only one kind.
                if (!kind.empty())
                    return Fail("both '" + std::string(kind) + "' and '" + key + "': one action each");
                // From here on the member named by kind is known to exist, which is why later code
                // dereferences Find(kind) without a null check.
                kind = key;
            } else if (!IsOneOf(key, {"frame", "time", "down", "value", "x", "y", "button", "phase"})) {
                return Fail("unknown member '" + key + "'");
            }
        }
        if (kind.empty())
            return Fail(
                "no action (one of key, virtualKey, axis, pointer, touch, wheel, mouseDelta, rig, "
                "focusLost, text)");
        if (!ReadTime(a)) return false;
        if (kind == "key") return ReadKey(a);
        if (kind == "virtualKey") {
            a.kind = Action::Kind::VirtualKey;
            return Name("virtualKey", a.name, false) && Down(a);
        }
        if (kind == "axis") {
            a.kind = Action::Kind::Axis;
            return Name("axis", a.name, false) && Number("value", a.value, true);
        }
        if (kind == "pointer") return ReadPointer(a);
        if (kind == "touch") return ReadTouch(a);
        if (kind == "wheel") {
            a.kind = Action::Kind::Wheel;
            const Value& w = *v_.Find("wheel");
            // A plain number is vertical scrolling only: "wheel": 2 gives dy 2 and leaves dx at
            // its default 0.
            if (w.IsNumber()) return Finite(w, "wheel", a.dy);
            return Pair("wheel", a.dx, a.dy);
        }
        if (kind == "mouseDelta") {
            a.kind = Action::Kind::MouseDelta;
            return Pair("mouseDelta", a.dx, a.dy);
        }
        if (kind == "rig") {
            a.kind = Action::Kind::Rig;
            // The empty string is allowed here alone, because it is the name for no active rig.
            return Name("rig", a.name, true);
        }
        if (kind == "text") {
            a.kind = Action::Kind::Text;
            return Name("text", a.name, false);
        }
        // The other kinds have all returned by now, so the kind can only be focusLost. Its value
        // carries no data, and false is refused because it would describe an action that does
        // nothing.
        a.kind = Action::Kind::FocusLost;
        const Value& f = *v_.Find("focusLost");
        if (!f.IsBool() || !f.AsBool()) return Fail("'focusLost' must be true");
        return true;
    }

private:
    // Returns false so that a check can store its reason and leave in one statement.
    bool Fail(const std::string& why) {
        why_ = why;
        return false;
    }

    // Sets exactly one of frame and time and leaves the other at -1. LoadText later tells the two
    // sorts of action apart by that sign.
    bool ReadTime(Action& a) {
        const Value* f = v_.Find("frame");
        const Value* t = v_.Find("time");
        if (f && t) return Fail("both 'frame' and 'time': give one");
        if (!f && !t) return Fail("no 'frame' or 'time'");
        if (f) {
            if (!f->IsNumber() || !f->IsIntegral() || f->AsInt() < 0)
                return Fail("'frame' must be a whole number >= 0");
            a.frame = f->AsInt();
            return true;
        }
        if (!t->IsNumber() || !std::isfinite(t->AsDouble()) || t->AsDouble() < 0)
            return Fail("'time' must be a number of seconds >= 0");
        a.time = t->AsDouble();
        return true;
    }

    bool ReadKey(Action& a) {
        a.kind = Action::Kind::Key;
        std::string name;
        if (!Name("key", name, false)) return false;
        // None is a name in the key table too, so a successful lookup is not enough: a key action
        // has to name a real key.
        if (!KeyCodeFromName(name, a.key) || a.key == KeyCode::None)
            return Fail("unknown key '" + name + "'");
        return Down(a);
    }

    bool ReadPointer(Action& a) {
        a.kind = Action::Kind::Pointer;
        std::string phase;
        if (!Name("pointer", phase, false)) return false;
        if (phase == "down")
            a.pointer = Action::Pointer::Down;
        else if (phase == "move")
            a.pointer = Action::Pointer::Move;
        else if (phase == "up")
            a.pointer = Action::Pointer::Up;
        else
            return Fail("'pointer' must be \"down\", \"move\" or \"up\", found \"" + phase + "\"");
        // Stays 0, the left button, when "button" is absent, because Number leaves its output
        // alone for a missing optional member.
        float button = 0;
        if (!Number("button", button, false)) return false;
        // The value was read as a float, so fractions are refused before the cast: 1.5 differs
        // from its floor of 1 and fails, while 2 passes.
        if (button != std::floor(button) || button < 0 || button >= kMouseButtonCount)
            return Fail("'button' must be 0.." + std::to_string(kMouseButtonCount - 1));
        a.index = static_cast<int>(button);
        // A move is meaningless without a target. A press or release may omit the position, and
        // then no mouse move is queued before it.
        if (!Position(a, a.pointer == Action::Pointer::Move)) return false;
        return true;
    }

    bool ReadTouch(Action& a) {
        a.kind = Action::Kind::Touch;
        const Value& id = *v_.Find("touch");
        // The upper bound also keeps the id within int for the cast below.
        if (!id.IsNumber() || !id.IsIntegral() || id.AsInt() < 0 || id.AsInt() > 1000000)
            return Fail("'touch' must be a finger id >= 0");
        a.index = static_cast<int>(id.AsInt());
        std::string phase;
        if (!Name("phase", phase, false)) return false;
        if (phase == "began")
            a.phase = TouchPhase::Began;
        else if (phase == "moved")
            a.phase = TouchPhase::Moved;
        else if (phase == "ended")
            a.phase = TouchPhase::Ended;
        else if (phase == "canceled")
            a.phase = TouchPhase::Canceled;
        else
            return Fail("'phase' must be \"began\", \"moved\", \"ended\" or \"canceled\", found \"" + phase +
                        "\"");
        // Every phase needs a position, ended and canceled included, because Run passes x and y
        // with each touch event.
        return Position(a, true);
    }

    // Reads x and y as a pair: one without the other is an error even when the position is
    // optional. hasPosition is set only when both are present.
    bool Position(Action& a, bool required) {
        const bool hasX = v_.Find("x") != nullptr, hasY = v_.Find("y") != nullptr;
        if (hasX != hasY) return Fail("give both 'x' and 'y'");
        if (!hasX) return required ? Fail("needs 'x' and 'y'") : true;
        a.hasPosition = true;
        return Number("x", a.x, true) && Number("y", a.y, true);
    }

    bool Name(std::string_view key, std::string& out, bool allowEmpty) {
        const Value* v = v_.Find(key);
        if (!v || !v->IsString()) return Fail("'" + std::string(key) + "' must be a string");
        out = v->AsString();
        if (out.empty() && !allowEmpty) return Fail("'" + std::string(key) + "' must not be empty");
        return true;
    }

    bool Down(Action& a) {
        const Value* d = v_.Find("down");
        if (!d || !d->IsBool()) return Fail("needs \"down\": true or false");
        a.down = d->AsBool();
        return true;
    }

    // Refuses infinities, NaN and magnitudes above 1e9, so the narrowing to float stays in range.
    // out is written only on success.
    bool Finite(const Value& v, std::string_view key, float& out) {
        if (!v.IsNumber() || !std::isfinite(v.AsDouble()) || std::abs(v.AsDouble()) > 1e9)
            return Fail("'" + std::string(key) + "' must be a number");
        out = static_cast<float>(v.AsDouble());
        return true;
    }

    // A missing optional member succeeds and keeps the caller's default, but one that is present
    // must still be valid.
    bool Number(std::string_view key, float& out, bool required) {
        const Value* v = v_.Find(key);
        if (!v) return required ? Fail("needs '" + std::string(key) + "'") : true;
        return Finite(*v, key, out);
    }

    bool Pair(std::string_view key, float& a, float& b) {
        const Value& v = *v_.Find(key);
        if (!v.IsArray() || v.Size() != 2) return Fail("'" + std::string(key) + "' must be [dx, dy]");
        return Finite(v.At(0), key, a) && Finite(v.At(1), key, b);
    }

    const Value& v_;
    std::string& why_;
};

}  // namespace

// Actions collect in a local vector and move into the script only after the last one has been
// read, so an error halfway leaves none of the earlier ones behind.
bool ScriptedInput::LoadText(std::string_view text, std::string_view sourceName, std::string& error) {
    *this = ScriptedInput();
    const std::string source(sourceName);
    Value root;
    std::string why;
    if (!Value::Parse(text, root, why)) {
        error = source + ": " + why;
        return false;
    }
    const Value* list = &root;
    // Bracket depth at which the action objects open, for ObjectLines: 1 in a bare array, 2 inside
    // the "actions" object.
    int depth = 1;
    if (root.IsObject()) {
        for (const auto& [key, value] : root.Members())
            if (key != "actions") {
                error = source + ": unknown member '" + key + "' (expected \"actions\")";
                return false;
            }
        list = root.Find("actions");
        depth = 2;
    }
    if (!list || !list->IsArray()) {
        error = source + ": expected a JSON array of actions (or {\"actions\": [...]})";
        return false;
    }
    const std::vector<int> lines = ObjectLines(text, depth);
    // ObjectLines records objects only, so its entries match the array indices only if every
    // element is an object. In [5, {"frame": 1}] the first recorded line belongs to action 1, so
    // the line is left out of the message.
    const bool allObjects =
        std::all_of(list->Items().begin(), list->Items().end(), [](const Value& v) { return v.IsObject(); });
    std::vector<Action> actions;
    for (size_t i = 0; i < list->Size(); ++i) {
        Action a;
        if (!ActionReader(list->At(i), why).Read(a)) {
            std::ostringstream os;
            os << source << ": ";
            if (allObjects && i < lines.size()) os << "line " << lines[i] << ", ";
            os << "action " << i << ": " << why;
            error = os.str();
            return false;
        }
        actions.push_back(std::move(a));
    }
    actions_ = std::move(actions);
    // Timed actions kept frame at -1, so the sign picks the list. Frame 0 is a valid frame and
    // goes to byFrame_.
    for (size_t i = 0; i < actions_.size(); ++i) (actions_[i].frame >= 0 ? byFrame_ : byTime_).push_back(i);
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [&](size_t a, size_t b) { return actions_[a].frame < actions_[b].frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [&](size_t a, size_t b) { return actions_[a].time < actions_[b].time; });
    return true;
}

// Resets the script before opening the file, since a failed open returns without reaching the
// reset in LoadText.
bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
    *this = ScriptedInput();
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the scripted input file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return LoadText(text.str(), path, error);
}

// The cursors pass an action when Feed collects it, so this turns true during the Feed that runs
// the last one. An empty script is finished from the start.
bool ScriptedInput::Finished() const {
    return nextFrame_ >= byFrame_.size() && nextTime_ >= byTime_.size();
}

void ScriptedInput::Feed(InputSystem& system) {
    // The first call only moves frame_ from -1 to 0, so time 0 falls on frame 0. With steps of 0.5
    // s, an action at time 1.5 runs on frame 3.
    if (frame_ >= 0) elapsed_ += Time::UnscaledDeltaTime();
    ++frame_;
    // Sums of float frame deltas land a hair short of round times.
    constexpr double kSlack = 1e-6;
    std::vector<size_t> due;
    // Less-or-equal with a loop takes every action sharing the frame. Sorting at load lets the
    // scan stop at the first one not yet due.
    while (nextFrame_ < byFrame_.size() && actions_[byFrame_[nextFrame_]].frame <= frame_)
        due.push_back(byFrame_[nextFrame_++]);
    while (nextTime_ < byTime_.size() && actions_[byTime_[nextTime_]].time <= elapsed_ + kSlack)
        due.push_back(byTime_[nextTime_++]);
    // Indices follow file order, so sorting them merges the two lists back into it. If action 0 is
    // timed and action 1 is framed, due starts as 1, 0 and becomes 0, 1. After a long frame, two
    // overdue timed actions also run in file order, not by their times.
    std::sort(due.begin(), due.end());
    for (size_t i : due) Run(actions_[i], system);
}

// Raw input goes to the system's event queue and virtual keys and axes to the touch layer's own
// queue, so neither takes effect inside this call. A rig switch is the exception and acts at once.
void ScriptedInput::Run(const Action& a, InputSystem& system) const {
    switch (a.kind) {
        case Action::Kind::Key:
            system.Queue(InputEvent::KeyEvent(a.key, a.down));
            break;
        case Action::Kind::VirtualKey:
            if (a.down)
                system.Controls().QueuePressKey(a.name);
            else
                system.Controls().QueueReleaseKey(a.name);
            break;
        case Action::Kind::Axis:
            system.Controls().QueueSetAxis(a.name, a.value);
            break;
        case Action::Kind::Pointer:
            // The move is queued before the button event so that the press or release follows the
            // pointer's arrival at the given position.
            if (a.hasPosition) system.Queue(InputEvent::MouseMoveTo(a.x, a.y));
            if (a.pointer != Action::Pointer::Move)
                system.Queue(InputEvent::Button(a.index, a.pointer == Action::Pointer::Down));
            break;
        case Action::Kind::Touch:
            system.Queue(InputEvent::TouchAt(a.index, a.phase, a.x, a.y));
            break;
        case Action::Kind::Wheel:
            system.Queue(InputEvent::WheelBy(a.dx, a.dy));
            break;
        case Action::Kind::MouseDelta:
            system.Queue(InputEvent::Motion(a.dx, a.dy));
            break;
        case Action::Kind::Rig:
            system.Controls().SwitchRig(a.name);
            break;
        case Action::Kind::FocusLost:
            system.Queue(InputEvent::LostFocus());
            break;
        case Action::Kind::Text:
            system.Queue(InputEvent::Typed(a.name));
            break;
    }
}

}  // namespace engine
