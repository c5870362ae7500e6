/*
 * Turns a JSON key and mouse binding table into a checked DesktopBindings value, taken from the
 * content database or from a copy compiled in as text. LoadFromContent, BuiltIn and FromText all
 * end in FromValue, which drives one TableReader through the sections and builds a local table.
 * Each section reader appends to that table, and the later ones look up names the earlier ones
 * stored, so the reading order matters. The reader and its helpers return false on a problem, and
 * callers pass that straight up, so a rejected table never reaches the caller's output.
 */
#include "engine/input/DesktopBindings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Kept equal to content/input/DesktopBindings.json, so a build without content still plays.
constexpr std::string_view kBuiltInTable = R"json(
{
  "lookMode": "RightButton",
  "defaultRig": "OnFoot",
  "inputAxes": [
    {"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"],
     "sensitivity": 3, "gravity": 3, "snap": true},
    {"name": "Vertical", "positive": ["W", "UpArrow"], "negative": ["S", "DownArrow"],
     "sensitivity": 3, "gravity": 3, "snap": true},
    {"name": "Mouse X", "mouse": "X", "sensitivity": 0.1},
    {"name": "Mouse Y", "mouse": "Y", "sensitivity": 0.1},
    {"name": "Mouse ScrollWheel", "mouse": "Wheel", "sensitivity": 0.1},
    {"name": "Pitch", "positive": ["I"], "negative": ["K"], "sensitivity": 3, "gravity": 3, "snap": true},
    {"name": "Roll", "positive": ["L"], "negative": ["J"], "sensitivity": 3, "gravity": 3, "snap": true},
    {"name": "Fire1", "positive": ["Mouse0", "LeftControl"]},
    {"name": "Fire2", "positive": ["Mouse1", "LeftAlt"]},
    {"name": "Jump", "positive": ["Space"]},
    {"name": "Submit", "positive": ["Return", "KeypadEnter"]},
    {"name": "Cancel", "positive": ["Escape"]},
    {"name": "StabilizeHelicopter", "positive": ["H"]}
  ],
  "rigs": [
    {"name": "OnFoot",
     "axes": ["Horizontal", "Vertical", "Mouse X", "Mouse Y"],
     "keys": ["Fire", "Jump", "Sprint", "Interact", "Reload", "SwitchWeapon", "AutoRun", "Alpha1"]},
    {"name": "Car",
     "axes": ["Steering", "Throttle", "Brake", "Handbrake", "Mouse X", "Mouse Y", "TurretAim"],
     "keys": ["Interact", "ExitVehicle", "SpecialAction", "ResetCar", "CannonFire"]},
    {"name": "Helicopter",
     "axes": ["Horizontal", "Vertical", "Pitch", "Roll", "Mouse X", "Mouse Y"],
     "keys": ["Interact", "StabilizeHelicopter"]}
  ],
  "virtualAxes": [
    {"name": "Horizontal", "inputAxis": "Horizontal"},
    {"name": "Vertical", "inputAxis": "Vertical"},
    {"name": "Mouse X", "inputAxis": "Mouse X", "look": true},
    {"name": "Mouse Y", "inputAxis": "Mouse Y", "look": true},
    {"name": "Steering", "inputAxis": "Horizontal"},
    {"name": "Throttle", "positive": ["W", "UpArrow"]},
    {"name": "Brake", "positive": ["S", "DownArrow"]},
    {"name": "Handbrake", "positive": ["Space"]},
    {"name": "Pitch", "inputAxis": "Pitch"},
    {"name": "Roll", "inputAxis": "Roll"},
    {"name": "TurretAim", "positive": ["X"], "negative": ["Z"]},
    {"name": "TurretAim", "inputAxis": "Mouse X", "look": true}
  ],
  "virtualKeys": [
    {"name": "Fire", "keys": ["Mouse0"]},
    {"name": "Jump", "keys": ["Space"]},
    {"name": "Sprint", "keys": ["LeftShift"]},
    {"name": "Interact", "keys": ["E", "F"]},
    {"name": "Reload", "keys": ["R"]},
    {"name": "SwitchWeapon", "keys": ["Q"]},
    {"name": "AutoRun", "keys": ["Z"]},
    {"name": "Alpha1", "keys": ["Alpha1"]},
    {"name": "ExitVehicle", "keys": ["G"]},
    {"name": "SpecialAction", "keys": ["LeftShift"]},
    {"name": "CannonFire", "keys": ["Mouse0", "LeftControl"]},
    {"name": "StabilizeHelicopter", "inputButton": "StabilizeHelicopter"},
    {"name": "Pause", "keys": ["Escape"]},
    {"name": "Tab", "keys": ["Tab"]},
    {"name": "ResetCar", "keys": ["R"]},
    {"name": "Tow", "keys": ["T"]},
    {"name": "CallCar", "keys": ["C"]},
    {"name": "Heal", "keys": ["V"]},
    {"name": "w", "keys": ["W"]}, {"name": "s", "keys": ["S"]}, {"name": "a", "keys": ["A"]},
    {"name": "d", "keys": ["D"]}, {"name": "q", "keys": ["Q"]}, {"name": "e", "keys": ["E"]},
    {"name": "DanceLeft", "keys": ["LeftArrow"]}, {"name": "DanceRight", "keys": ["RightArrow"]}
  ]
}
)json";

// Reads the table, stopping at the first problem and naming its JSON path.
class TableReader {
public:
    explicit TableReader(std::string& error) : error_(error) {}

    // Returns false in every case, so a reader can reject and leave with one return statement.
    // Only the first call writes the error text; a later one cannot replace the message that names
    // the original problem.
    bool Fail(const std::string& path, const std::string& message) {
        if (ok_) error_ = path + ": " + message;
        ok_ = false;
        return false;
    }
    // Separates the two meanings of a null result from ArrayMember: true means the section was
    // absent, false means it had the wrong type.
    bool Ok() const { return ok_; }

    // Rejects members outside the allowed list, so a misspelled optional member is reported
    // instead of silently leaving its default. It does not check that a member is present; the
    // typed readers below do that where it matters.
    bool Object(const Value& v, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!v.IsObject())
            return Fail(path, std::string("expected an object, found ") + Value::KindName(v.GetKind()));
        for (const auto& [key, value] : v.Members())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return Fail(path, "unknown member '" + key + "'");
        return true;
    }

    // An absent optional member leaves out as it was, so the caller's initial value serves as the
    // default. With required set, both a missing member and an empty string fail; without it, an
    // empty string is accepted and callers treat it like an absent one.
    bool String(const Value& obj, std::string_view key, const std::string& path, std::string& out,
                bool required) {
        const Value* v = obj.Find(key);
        if (!v) return required ? Fail(path, "missing '" + std::string(key) + "'") : true;
        if (!v->IsString()) return Fail(Member(path, key), "expected a string");
        out = v->AsString();
        if (required && out.empty()) return Fail(Member(path, key), "must not be empty");
        return true;
    }

    // Absent members keep the value already in out, which lets a caller set a default that depends
    // on the entry before calling this.
    bool Number(const Value& obj, std::string_view key, const std::string& path, float& out,
                bool nonNegative) {
        const Value* v = obj.Find(key);
        if (!v) return true;
        if (!v->IsNumber()) return Fail(Member(path, key), "expected a number");
        const double d = v->AsDouble();
        // NaN passes a plain d < 0 test, so finiteness is checked separately. Zero is accepted
        // even when nonNegative is set.
        if (!std::isfinite(d) || (nonNegative && d < 0)) return Fail(Member(path, key), "out of range");
        out = static_cast<float>(d);
        return true;
    }

    bool Bool(const Value& obj, std::string_view key, const std::string& path, bool& out) {
        const Value* v = obj.Find(key);
        if (!v) return true;
        if (!v->IsBool()) return Fail(Member(path, key), "expected true or false");
        out = v->AsBool();
        return true;
    }

    // Appends to out without clearing it, so callers pass an empty vector. An absent member and an
    // empty array both succeed with nothing added; whether that is acceptable is decided by the
    // section reader.
    bool Strings(const Value& obj, std::string_view key, const std::string& path,
                 std::vector<std::string>& out) {
        const Value* v = obj.Find(key);
        if (!v) return true;
        const std::string at = Member(path, key);
        if (!v->IsArray()) return Fail(at, "expected an array of names");
        for (size_t i = 0; i < v->Size(); ++i) {
            const Value& item = v->At(i);
            if (!item.IsString() || item.AsString().empty()) return Fail(Index(at, i), "expected a name");
            out.push_back(item.AsString());
        }
        return true;
    }

    // Collects the names through Strings first, then translates each to a KeyCode. On failure out
    // may already hold the earlier keys, which does no harm because the section readers drop the
    // whole entry.
    bool Keys(const Value& obj, std::string_view key, const std::string& path, std::vector<KeyCode>& out) {
        std::vector<std::string> names;
        if (!Strings(obj, key, path, names)) return false;
        for (size_t i = 0; i < names.size(); ++i) {
            KeyCode code;
            // The code variable has no initial value, so it is compared only after the lookup
            // succeeds; keep the two tests in this order. A name that maps to None is refused like
            // an unknown one.
            if (!KeyCodeFromName(names[i], code) || code == KeyCode::None)
                return Fail(Index(Member(path, key), i), "unknown key '" + names[i] + "'");
            // One name was stored per array element, so i is also the position in the JSON array.
            // A bad second key of the third input axis is reported at $.inputAxes[2].positive[1].
            out.push_back(code);
        }
        return true;
    }

    static std::string Member(const std::string& path, std::string_view key) {
        return path + "." + std::string(key);
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

private:
    // Refers to the caller's string, which must outlive the reader. It is written on failure only,
    // so it says nothing about success.
    std::string& error_;
    bool ok_ = true;
};

// Looks up a top-level section. Null covers both an absent section, which is allowed, and one that
// is not an array, which has been recorded as a failure; callers return r.Ok() to tell them apart.
const Value* ArrayMember(TableReader& r, const Value& root, std::string_view key) {
    const Value* v = root.Find(key);
    if (!v) return nullptr;
    if (!v->IsArray()) {
        r.Fail("$." + std::string(key), "expected an array");
        return nullptr;
    }
    return v;
}

// Reads the axes that virtual axes and virtual keys may refer to by name. Repeated names are
// accepted here, unlike in ReadRigs.
bool ReadInputAxes(TableReader& r, const Value& root, DesktopBindings& out) {
    const Value* list = ArrayMember(r, root, "inputAxes");
    if (!list) return r.Ok();
    for (size_t i = 0; i < list->Size(); ++i) {
        const Value& v = list->At(i);
        const std::string path = TableReader::Index("$.inputAxes", i);
        if (!r.Object(v, path,
                      {"name", "positive", "negative", "mouse", "sensitivity", "gravity", "snap", "invert"}))
            return false;
        // A fresh definition per entry, so values of one axis cannot carry over into the next.
        InputAxisDef def;
        std::string mouse;
        if (!r.String(v, "name", path, def.name, true) || !r.String(v, "mouse", path, mouse, false) ||
            !r.Keys(v, "positive", path, def.positive) || !r.Keys(v, "negative", path, def.negative) ||
            !r.Bool(v, "snap", path, def.snap) || !r.Bool(v, "invert", path, def.invert))
            return false;
        // An empty "mouse" counts as absent, and the entry must then have keys.
        if (!mouse.empty()) {
            if (mouse == "X")
                def.source = InputAxisDef::Source::MouseX;
            else if (mouse == "Y")
                def.source = InputAxisDef::Source::MouseY;
            else if (mouse == "Wheel")
                def.source = InputAxisDef::Source::Wheel;
            else
                return r.Fail(path + ".mouse", "expected \"X\", \"Y\" or \"Wheel\", found \"" + mouse + "\"");
            // An axis has a single source, so keys beside "mouse" are an error rather than being
            // ignored.
            if (!def.positive.empty() || !def.negative.empty())
                return r.Fail(path, "a mouse axis takes no keys");
            // Mouse axes get their own default in place of the struct's 0. It has to be set before
            // the Number call below: {"name": "Mouse X", "mouse": "X"} ends with 0.1, while an
            // explicit "sensitivity": 0.5 overwrites it.
            def.sensitivity = 0.1f;
        } else if (def.positive.empty() && def.negative.empty()) {
            return r.Fail(path, "needs keys (\"positive\"/\"negative\") or \"mouse\"");
        }
        // Read after the source is known, because the permitted range depends on it: a key axis
        // refuses a negative sensitivity, a mouse axis accepts one. Gravity must not be negative
        // for either.
        if (!r.Number(v, "sensitivity", path, def.sensitivity, def.source == InputAxisDef::Source::Keys) ||
            !r.Number(v, "gravity", path, def.gravity, true))
            return false;
        out.inputAxes.push_back(std::move(def));
    }
    return true;
}

// Exact, case-sensitive match against the input axes read so far, so it gives a useful answer only
// after ReadInputAxes has run.
bool HasInputAxis(const DesktopBindings& t, const std::string& name) {
    return std::any_of(t.inputAxes.begin(), t.inputAxes.end(),
                       [&](const InputAxisDef& a) { return a.name == name; });
}
bool HasRig(const DesktopBindings& t, const std::string& name) {
    return std::any_of(t.rigs.begin(), t.rigs.end(), [&](const RigDef& g) { return g.name == name; });
}

// Rig names must be unique, since bindings and defaultRig select a rig by name alone. The axis and
// key names listed inside a rig are stored as written, without a lookup in the virtual sections,
// which are read later.
bool ReadRigs(TableReader& r, const Value& root, DesktopBindings& out) {
    const Value* list = ArrayMember(r, root, "rigs");
    if (!list) return r.Ok();
    for (size_t i = 0; i < list->Size(); ++i) {
        const Value& v = list->At(i);
        const std::string path = TableReader::Index("$.rigs", i);
        RigDef rig;
        if (!r.Object(v, path, {"name", "axes", "keys"}) || !r.String(v, "name", path, rig.name, true) ||
            !r.Strings(v, "axes", path, rig.axes) || !r.Strings(v, "keys", path, rig.keys))
            return false;
        if (HasRig(out, rig.name)) return r.Fail(path + ".name", "a second rig named '" + rig.name + "'");
        out.rigs.push_back(std::move(rig));
    }
    return true;
}

// Reads the optional "rig" member shared by virtual axes and virtual keys. An empty result means
// the binding is not tied to a rig; any other name must belong to a rig already in t.
bool ReadRigFilter(TableReader& r, const Value& v, const std::string& path, const DesktopBindings& t,
                   std::string& rig) {
    if (!r.String(v, "rig", path, rig, false)) return false;
    if (!rig.empty() && !HasRig(t, rig)) return r.Fail(path + ".rig", "no rig named '" + rig + "'");
    return true;
}

// An entry may combine keys with an input axis, and names may repeat. The built-in table uses this
// for TurretAim: one entry takes X and Z, the other takes the look-only Mouse X axis.
bool ReadVirtualAxes(TableReader& r, const Value& root, DesktopBindings& out) {
    const Value* list = ArrayMember(r, root, "virtualAxes");
    if (!list) return r.Ok();
    for (size_t i = 0; i < list->Size(); ++i) {
        const Value& v = list->At(i);
        const std::string path = TableReader::Index("$.virtualAxes", i);
        VirtualAxisBinding b;
        if (!r.Object(v, path, {"name", "positive", "negative", "inputAxis", "scale", "look", "rig"}) ||
            !r.String(v, "name", path, b.name, true) || !r.Keys(v, "positive", path, b.positive) ||
            !r.Keys(v, "negative", path, b.negative) || !r.String(v, "inputAxis", path, b.inputAxis, false) ||
            !r.Number(v, "scale", path, b.scale, false) || !r.Bool(v, "look", path, b.look) ||
            !ReadRigFilter(r, v, path, out, b.rig))
            return false;
        // Resolved at load time, so a misspelled axis name fails with its path instead of giving a
        // binding that does nothing.
        if (!b.inputAxis.empty() && !HasInputAxis(out, b.inputAxis))
            return r.Fail(path + ".inputAxis", "no input axis named '" + b.inputAxis + "'");
        // Either key list is enough by itself: Throttle has only positive keys and is valid.
        if (b.inputAxis.empty() && b.positive.empty() && b.negative.empty())
            return r.Fail(path, "needs keys (\"positive\"/\"negative\") or \"inputAxis\"");
        out.virtualAxes.push_back(std::move(b));
    }
    return true;
}

// Same pattern as the virtual axes, with a key list or a named input button as the source; both
// together are allowed.
bool ReadVirtualKeys(TableReader& r, const Value& root, DesktopBindings& out) {
    const Value* list = ArrayMember(r, root, "virtualKeys");
    if (!list) return r.Ok();
    for (size_t i = 0; i < list->Size(); ++i) {
        const Value& v = list->At(i);
        const std::string path = TableReader::Index("$.virtualKeys", i);
        VirtualKeyBinding b;
        if (!r.Object(v, path, {"name", "keys", "inputButton", "rig"}) ||
            !r.String(v, "name", path, b.name, true) || !r.Keys(v, "keys", path, b.keys) ||
            !r.String(v, "inputButton", path, b.inputButton, false) || !ReadRigFilter(r, v, path, out, b.rig))
            return false;
        // Buttons have no section of their own, so the name is searched among the input axes. The
        // built-in StabilizeHelicopter key passes because an input axis of that name, bound to H,
        // was read earlier.
        if (!b.inputButton.empty() && !HasInputAxis(out, b.inputButton))
            return r.Fail(path + ".inputButton", "no input axis named '" + b.inputButton + "'");
        if (b.inputButton.empty() && b.keys.empty()) return r.Fail(path, "needs \"keys\" or \"inputButton\"");
        out.virtualKeys.push_back(std::move(b));
    }
    return true;
}

}  // namespace

// Fills the local t and moves it into out as the last step, so on failure out keeps its previous
// contents. Every section is optional: an empty object yields a default table.
bool DesktopBindings::FromValue(const Value& v, DesktopBindings& out, std::string& error) {
    TableReader r(error);
    DesktopBindings t;
    if (!r.Object(v, "$", {"lookMode", "defaultRig", "inputAxes", "rigs", "virtualAxes", "virtualKeys"}))
        return false;
    // An absent or empty "lookMode" leaves the struct's default, RightButton, which is why only
    // Always needs an assignment.
    std::string look;
    if (!r.String(v, "lookMode", "$", look, false)) return false;
    if (look == "Always")
        t.lookMode = LookMode::Always;
    else if (!look.empty() && look != "RightButton")
        return r.Fail("$.lookMode", "expected \"RightButton\" or \"Always\", found \"" + look + "\"");
    // Rigs and input axes first: the bindings refer to them.
    if (!ReadInputAxes(r, v, t) || !ReadRigs(r, v, t) || !ReadVirtualAxes(r, v, t) ||
        !ReadVirtualKeys(r, v, t))
        return false;
    if (!r.String(v, "defaultRig", "$", t.defaultRig, false)) return false;
    // Can be checked only once the rigs are in t. An empty name is valid and means no default rig
    // was given.
    if (!t.defaultRig.empty() && !HasRig(t, t.defaultRig))
        return r.Fail("$.defaultRig", "no rig named '" + t.defaultRig + "'");
    out = std::move(t);
    return true;
}

// Parse errors and table errors both land in why, so either kind gets the source name in front, as
// in "name: $.rigs[1].name: ...". The caller's error string is left alone on success.
bool DesktopBindings::FromText(std::string_view text, std::string_view sourceName, DesktopBindings& out,
                               std::string& error) {
    Value v;
    std::string why;
    if (!Value::Parse(text, v, why) || !FromValue(v, out, why)) {
        error = std::string(sourceName) + ": " + why;
        return false;
    }
    return true;
}

// Parsed once, on the first call; later calls return the same object, and C++ guarantees that
// concurrent first calls initialize it once. If the text were rejected, the error is logged and t
// stays a default table with no bindings, so an edit to the text must still pass FromValue.
const DesktopBindings& DesktopBindings::BuiltIn() {
    static const DesktopBindings table = [] {
        DesktopBindings t;
        std::string error;
        if (!FromText(kBuiltInTable, "built-in desktop bindings", t, error)) GT_LOG_ERROR(error);
        return t;
    }();
    return table;
}

// Returns its own copy in every case, so changing the result does not affect the shared built-in
// table.
DesktopBindings DesktopBindings::LoadFromContent() {
    ContentDatabase& db = ContentDatabase::Get();
    const std::string address(kContentAddress);
    // Tested apart from reading, so that having no file is logged as information while an
    // unreadable or invalid one is reported as an error.
    if (!db.Exists(address)) {
        GT_LOG_INFO("input: no " << address << " in the content folder; using the built-in desktop bindings");
        return BuiltIn();
    }
    Value v;
    std::string error;
    DesktopBindings t;
    GT_FAIL_IF_V(!db.ReadJson(address, v, error), BuiltIn(),
                 error << "; using the built-in desktop bindings");
    // Paths from FromValue start at $ and do not name the file, so the address is put in front
    // here.
    GT_FAIL_IF_V(!FromValue(v, t, error), BuiltIn(),
                 address << ": " << error << "; using the built-in desktop bindings");
    return t;
}

}  // namespace engine
