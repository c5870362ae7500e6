/*
 * Turns the mission registry into JSON text and back. Write makes one object keyed by mission id
 * and tags each task with a "$type" that begins with its kind name; Read picks the task class from
 * that tag. A fresh Reader handles each entry, keeps the first problem it meets and reads on with
 * defaults, so a bad entry is dropped and reported while the others load. Field names must match
 * on both sides, since a missing member is mostly no error and just leaves the default.
 */
#include "game/missions/side/MissionRegistryJson.h"

#include <cmath>
#include <optional>

#include "engine/core/Value.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/KillTargetTask.h"
#include "game/missions/side/MoveToTargetTask.h"
#include "game/missions/side/SurvivalTask.h"

namespace MissionCore::RegistryJson {
namespace {

using engine::Value;

float Magnitude(const glm::vec3& v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
}

// Vectors of length 1e-5 or less become zero, which avoids dividing by almost nothing. For (3, 0,
// 4) the length is 5 and the result (0.6, 0, 0.8).
glm::vec3 Normalized(const glm::vec3& v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : glm::vec3(0);
}

// The derived "normalized" member is left out where it would repeat the vector itself or one it
// is nested in; the depth cap only guards against rounding that never settles.
Value WriteVector(const glm::vec3& v, std::vector<glm::vec3>& outer) {
    Value obj = Value::MakeObject();
    obj.Set("x", Value(v.x));
    obj.Set("y", Value(v.y));
    obj.Set("z", Value(v.z));
    // For (2, 0, 0) this is (1, 0, 0), written one level down; there the unit vector normalizes to
    // itself, so nesting stops. A zero vector equals its own result and gets no "normalized" at
    // all.
    const glm::vec3 n = Normalized(v);
    bool repeats = n == v;
    for (const glm::vec3& o : outer) repeats = repeats || n == o;
    if (!repeats && outer.size() < 4) {
        // outer holds the vectors that enclose the one being written. The push and pop must stay
        // paired, or a later comparison would see vectors that do not enclose it. The limit allows
        // four nested levels.
        outer.push_back(v);
        obj.Set("normalized", WriteVector(n, outer));
        outer.pop_back();
    }
    // This member, "sqrMagnitude" and "normalized" are derived; the reader takes just x, y and z,
    // so editing them in the text has no effect.
    obj.Set("magnitude", Value(Magnitude(v)));
    obj.Set("sqrMagnitude", Value(v.x * v.x + v.y * v.y + v.z * v.z));
    return obj;
}

Value Vec(const glm::vec3& v) {
    std::vector<glm::vec3> outer;
    return WriteVector(v, outer);
}

Value Vecs(const std::vector<glm::vec3>& list) {
    Value arr = Value::MakeArray();
    for (const glm::vec3& v : list) arr.Push(Vec(v));
    return arr;
}

// A missing string is written as null, which OptStr reads back as missing, so it stays distinct
// from an empty text.
Value OptString(const std::optional<std::string>& s) {
    return s ? Value(*s) : Value();
}

Value WriteTask(const Task& task) {
    Value obj = Value::MakeObject();
    // The kind name comes first, then a comma and the module name. ReadTask cuts at the first
    // comma, so a kind name must not contain one.
    obj.Set("$type", Value(std::string(TaskKindName(task.Kind())) + ", " + std::string(kModuleName)));
    // The casts below are unchecked: Kind() has to match the real class of the task. A new kind
    // needs a case here and one in ReadTask.
    switch (task.Kind()) {
        case TaskKind::MoveToTarget:
            obj.Set("points", Vecs(static_cast<const MoveToTargetTask&>(task).points));
            break;
        case TaskKind::KillTarget: {
            const auto& t = static_cast<const KillTargetTask&>(task);
            obj.Set("spawnPosition", Vec(t.spawnPosition));
            obj.Set("patrolPoints", Vecs(t.patrolPoints));
            obj.Set("isActivePoliceSystem", Value(t.isActivePoliceSystem));
            break;
        }
        case TaskKind::Survival: {
            const auto& t = static_cast<const SurvivalTask&>(task);
            obj.Set("spawnPoint", Vec(t.spawnPoint));
            obj.Set("botsSpawnPoint", Vecs(t.botsSpawnPoint));
            obj.Set("countdownTime", Value(t.countdownTime));
            break;
        }
        case TaskKind::EscortPersonWithVehicle: {
            const auto& t = static_cast<const EscortPersonWithVehicleTask&>(task);
            obj.Set("VehicleSpawnPosition", Vec(t.VehicleSpawnPosition));
            obj.Set("VehicleID", Value(t.VehicleID));
            Value info = Value::MakeArray();
            for (const auto& e : t.Info) {
                Value fare = Value::MakeObject();
                fare.Set("RuntimeAvatarID", Value(e.RuntimeAvatarID));
                fare.Set("PickupPoint", Vec(e.PickupPoint));
                fare.Set("SpawnPoint", Vec(e.SpawnPoint));
                fare.Set("DropPoint", Vec(e.DropPoint));
                fare.Set("DestinationPoint", Vec(e.DestinationPoint));
                info.Push(std::move(fare));
            }
            obj.Set("Info", std::move(info));
            obj.Set("TimeToReturnVehicle", Value(t.TimeToReturnVehicle));
            obj.Set("CheckSafeDistance", Value(t.CheckSafeDistance));
            obj.Set("ReturnPoint", Vec(t.ReturnPoint));
            obj.Set("PricePerDistUnit", Value(t.PricePerDistUnit));
            obj.Set("TimerPerDistanceUnit", Value(t.TimerPerDistanceUnit));
            obj.Set("DistanceUnit", Value(t.DistanceUnit));
            obj.Set("MinReward", Value(t.MinReward));
            obj.Set("MaxReward", Value(t.MaxReward));
            break;
        }
        case TaskKind::Plain:
            break;
    }
    obj.Set("IdTask", Value(task.IdTask));
    // Statuses are stored as numbers, so reordering the enum would change the meaning of stored
    // missions. The reader accepts 0 to 2.
    obj.Set("StatusTask", Value(static_cast<int>(task.StatusTask)));
    return obj;
}

Value WriteMission(const MissionForGameplay& m) {
    Value obj = Value::MakeObject();
    obj.Set("Details", OptString(m.Details));
    obj.Set("Description", OptString(m.Description));
    obj.Set("Id", Value(m.Id));
    obj.Set("statusMission", Value(static_cast<int>(m.statusMission)));
    Value tasks = Value::MakeArray();
    // Null tasks are left out, which would shift later ones against currentIndexTask; AddMission
    // refuses missions that hold any.
    for (const auto& t : m.tasks)
        if (t) tasks.Push(WriteTask(*t));
    obj.Set("tasks", std::move(tasks));
    obj.Set("currentIndexTask", Value(m.currentIndexTask));
    return obj;
}

// ---- reading: each helper records the first problem of an entry and reads on harmlessly ----

struct Reader {
    std::string problem;

    void Fail(const std::string& what) {
        // The first problem wins, so later ones that merely follow from it do not hide the cause.
        if (problem.empty()) problem = what;
    }
    const Value* Member(const Value& obj, const char* name) { return obj.Find(name); }

    void Str(const Value& obj, const char* name, std::string& out) {
        const Value* v = Member(obj, name);
        // Missing and null both keep the value already in out, which lets ReadMission preset the
        // id.
        if (!v || v->IsNull()) return;
        if (!v->IsString()) return Fail(std::string("\"") + name + "\" is not a text");
        out = v->AsString();
    }
    void OptStr(const Value& obj, const char* name, std::optional<std::string>& out) {
        const Value* v = Member(obj, name);
        if (!v || v->IsNull()) return;
        if (!v->IsString()) return Fail(std::string("\"") + name + "\" is not a text");
        out = v->AsString();
    }
    template <class I>
    void Int(const Value& obj, const char* name, I& out) {
        const Value* v = Member(obj, name);
        if (!v) return;
        // The range is tested on the wide value before the cast, so 2147483648 is refused instead
        // of being cut to another number. A null is refused too, unlike in the text helpers.
        if (!v->IsNumber() || !v->IsIntegral() || v->AsInt() < INT32_MIN || v->AsInt() > INT32_MAX)
            return Fail(std::string("\"") + name + "\" is not a whole number");
        out = static_cast<I>(v->AsInt());
    }
    // False for what is no finite float (1e300 would turn into infinity).
    static bool ToFloat(const Value& v, float& out) {
        if (!v.IsNumber()) return false;
        // Finiteness is tested after narrowing, because a number can be finite as a double and
        // still overflow a float. out is written just on success.
        const float f = static_cast<float>(v.AsDouble());
        if (!std::isfinite(f)) return false;
        out = f;
        return true;
    }
    void Float(const Value& obj, const char* name, float& out) {
        const Value* v = Member(obj, name);
        if (!v) return;
        if (!ToFloat(*v, out)) return Fail(std::string("\"") + name + "\" is not a finite number");
    }
    void Bool(const Value& obj, const char* name, bool& out) {
        const Value* v = Member(obj, name);
        if (!v) return;
        if (!v->IsBool()) return Fail(std::string("\"") + name + "\" is not true or false");
        out = v->AsBool();
    }
    void VecValue(const Value& v, const std::string& what, glm::vec3& out) {
        if (!v.IsObject()) return Fail(what + " is not a vector");
        float* c[] = {&out.x, &out.y, &out.z};
        const char* names[] = {"x", "y", "z"};
        // A missing component keeps what out holds, so {"x": 2} read into a zero vector gives (2,
        // 0, 0). Other members are ignored.
        for (int i = 0; i < 3; ++i) {
            const Value* n = v.Find(names[i]);
            if (!n) continue;
            if (!ToFloat(*n, *c[i])) return Fail(what + "." + names[i] + " is not a finite number");
        }
    }
    void Vec(const Value& obj, const char* name, glm::vec3& out) {
        // A missing vector keeps its default, but a null one is reported as not a vector; the list
        // helper below takes null as missing.
        if (const Value* v = Member(obj, name)) VecValue(*v, std::string("\"") + name + "\"", out);
    }
    void Vecs(const Value& obj, const char* name, std::vector<glm::vec3>& out) {
        const Value* v = Member(obj, name);
        if (!v || v->IsNull()) return;
        if (!v->IsArray()) return Fail(std::string("\"") + name + "\" is not an array");
        // Sized and zeroed first, so each element has a defined value even when its entry is bad,
        // and the index in the message matches the text.
        out.assign(v->Size(), glm::vec3(0));
        for (size_t i = 0; i < v->Size(); ++i)
            VecValue(v->At(i), std::string("\"") + name + "\"[" + std::to_string(i) + "]", out[i]);
    }
    template <class E>
    void Status(const Value& obj, const char* name, E& out) {
        // Starts from the present status, so a missing or unreadable number passes the range test
        // unchanged. A stored 3 is reported and out keeps its value.
        int raw = static_cast<int>(out);
        Int(obj, name, raw);
        if (raw < 0 || raw > 2) return Fail(std::string("\"") + name + "\" " + std::to_string(raw) + " is outside 0..2");
        out = static_cast<E>(raw);
    }

    // Builds the class named by the tag, then fills the members that all kinds share. Null is
    // returned for an entry that is no object; other problems still give a task, and the recorded
    // problem later drops the mission.
    TaskPtr ReadTask(const Value& v, size_t index) {
        const std::string at = "task " + std::to_string(index);
        if (!v.IsObject()) {
            Fail(at + " is not an object");
            return nullptr;
        }
        std::string typeName;
        if (const Value* type = v.Find("$type"); type && type->IsString()) {
            typeName = type->AsString();
            // Drops the comma and the module name, leaving the kind name for the lookup.
            if (const size_t comma = typeName.find(','); comma != std::string::npos) typeName.resize(comma);
        }
        TaskPtr task;
        switch (TaskKindFromName(typeName)) {
            case TaskKind::MoveToTarget: {
                auto t = std::make_shared<MoveToTargetTask>();
                Vecs(v, "points", t->points);
                task = t;
                break;
            }
            case TaskKind::KillTarget: {
                auto t = std::make_shared<KillTargetTask>();
                Vec(v, "spawnPosition", t->spawnPosition);
                Vecs(v, "patrolPoints", t->patrolPoints);
                Bool(v, "isActivePoliceSystem", t->isActivePoliceSystem);
                task = t;
                break;
            }
            case TaskKind::Survival: {
                auto t = std::make_shared<SurvivalTask>();
                Vec(v, "spawnPoint", t->spawnPoint);
                Vecs(v, "botsSpawnPoint", t->botsSpawnPoint);
                Float(v, "countdownTime", t->countdownTime);
                task = t;
                break;
            }
            case TaskKind::EscortPersonWithVehicle: {
                auto t = std::make_shared<EscortPersonWithVehicleTask>();
                Vec(v, "VehicleSpawnPosition", t->VehicleSpawnPosition);
                Int(v, "VehicleID", t->VehicleID);
                // A missing or null "Info" gives a task without fares and is no error.
                if (const Value* info = v.Find("Info"); info && !info->IsNull()) {
                    if (!info->IsArray()) {
                        Fail("\"Info\" is not an array");
                    } else {
                        for (const Value& e : info->Items()) {
                            if (!e.IsObject()) {
                                Fail("an \"Info\" entry is not an object");
                                // Skipping lets the remaining fares be read, but the problem is
                                // recorded, so the mission does not load with a fare short.
                                continue;
                            }
                            EscortPersonWithVehicleTask::EscortInfo fare;
                            Int(e, "RuntimeAvatarID", fare.RuntimeAvatarID);
                            Vec(e, "PickupPoint", fare.PickupPoint);
                            Vec(e, "SpawnPoint", fare.SpawnPoint);
                            Vec(e, "DropPoint", fare.DropPoint);
                            Vec(e, "DestinationPoint", fare.DestinationPoint);
                            t->Info.push_back(fare);
                        }
                    }
                }
                Float(v, "TimeToReturnVehicle", t->TimeToReturnVehicle);
                Float(v, "CheckSafeDistance", t->CheckSafeDistance);
                Vec(v, "ReturnPoint", t->ReturnPoint);
                Int(v, "PricePerDistUnit", t->PricePerDistUnit);
                Float(v, "TimerPerDistanceUnit", t->TimerPerDistanceUnit);
                Int(v, "DistanceUnit", t->DistanceUnit);
                Int(v, "MinReward", t->MinReward);
                Int(v, "MaxReward", t->MaxReward);
                task = t;
                break;
            }
            case TaskKind::Plain:
                // No tracker plays it: the mission is dropped and generated afresh by its point.
                Fail(at + " names no known kind (\"" + typeName + "\")");
                // A placeholder, so that the shared reads after the switch have an object to fill.
                task = std::make_shared<Task>();
                break;
        }
        Str(v, "IdTask", task->IdTask);
        Status(v, "StatusTask", task->StatusTask);
        return task;
    }

    MissionPtr ReadMission(const Value& v, const std::string& key) {
        if (!v.IsObject()) {
            Fail("not an object");
            return nullptr;
        }
        auto m = std::make_shared<MissionForGameplay>();
        // The entry's key is the fallback id; an "Id" member, read below, replaces it.
        m->Id = key;
        OptStr(v, "Details", m->Details);
        OptStr(v, "Description", m->Description);
        Str(v, "Id", m->Id);
        Status(v, "statusMission", m->statusMission);
        if (const Value* tasks = v.Find("tasks"); tasks && !tasks->IsNull()) {
            if (!tasks->IsArray()) {
                Fail("\"tasks\" is not an array");
            } else {
                // A null task has already recorded a problem, so the shortened list does not reach
                // the registry.
                for (size_t i = 0; i < tasks->Size(); ++i)
                    if (TaskPtr t = ReadTask(tasks->At(i), i)) m->tasks.push_back(std::move(t));
            }
        }
        Int(v, "currentIndexTask", m->currentIndexTask);
        // With no tasks the index test below fails as well, since 0 >= 0, but this clearer reason
        // was recorded first.
        if (m->tasks.empty()) Fail("no tasks");
        // With 3 tasks, 0 to 2 are valid and 3 is refused. Negative values pass, because they ask
        // the service to look for the active task.
        if (m->currentIndexTask >= static_cast<int>(m->tasks.size()))
            Fail("\"currentIndexTask\" " + std::to_string(m->currentIndexTask) + " is outside its " +
                 std::to_string(m->tasks.size()) + " tasks");
        return m;
    }
};

}  // namespace

std::string Write(const MissionRegistry& registry) {
    Value root = Value::MakeObject();
    // The registry holds an id once, so no entry overwrites another under the same key.
    registry.ForEach([&](const MissionPtr& m) { root.Set(m->Id, WriteMission(*m)); });
    return root.ToJson(true);
}

// Returns false just when the text does not parse or its root is neither an object nor null; out
// is then unchanged. Bad entries still give true and are listed in report.dropped, which the
// caller has to check.
bool Read(std::string_view text, MissionRegistry& out, ReadReport& report, std::string& error) {
    Value root;
    if (!Value::Parse(text, root, error)) return false;
    MissionRegistry fresh;
    // A null root counts as a registry without missions.
    if (root.IsNull()) {
        out = std::move(fresh);
        return true;
    }
    if (!root.IsObject()) {
        error = std::string("the root is ") + Value::KindName(root.GetKind()) + ", not an object";
        return false;
    }
    for (const auto& [key, value] : root.Members()) {
        // A new Reader per entry keeps one mission's problem from dropping the next.
        Reader reader;
        MissionPtr m = reader.ReadMission(value, key);
        if (!reader.problem.empty()) {
            report.dropped.push_back("mission '" + key + "': " + reader.problem);
            continue;
        }
        // Uniqueness goes by the id, not the key: if keys "a" and "b" both hold the Id "a", the
        // first is kept and the second reported. m is passed as a copy because the message still
        // reads its id.
        if (!fresh.Add(m)) report.dropped.push_back("mission '" + key + "': id '" + m->Id + "' met again");
    }
    // Replaces the caller's registry in one step, after all entries have been read.
    out = std::move(fresh);
    return true;
}

}  // namespace MissionCore::RegistryJson
