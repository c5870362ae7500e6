#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/core/World.h"

// `--trace FILE`: one JSON object per frame, one line each, written at the end of the frame:
//   {"frame":N,"time":s,"scenes":[..],"character":id|null,"position":[x,y,z]|null,
//    "grounded":b|null,"health":hp|null,"input":"CHARACTER"|null,"weapon":id|null,
//    "vehicle":id|null,"speed":m/s|null,"magazine":n|null,"reserve":n|null,
//    "coins":n|null,"ambientPlaying":n,
//    ...values added with AddValue}
// Scenario tests and benchmarks read it.
class FrameTrace : public engine::WorldSystem {
public:
    using ValueSource = std::function<engine::Value()>;

    // Later subsystems add their own members (seated vehicle, wanted rating, mission); a key
    // added again replaces the earlier source.
    static void AddValue(const std::string& key, ValueSource source);
    static void RemoveValue(const std::string& key);

    // False (and a log line) when the file cannot be opened.
    bool Open(const std::string& path);
    const std::string& Path() const { return path_; }
    // This frame's object.
    static engine::Value Sample(engine::World& world);

    void OnFrameEnd() override;

    // Scene searches for the sources: during a sample they filter one list of the world's
    // components gathered for the whole sample instead of each walking every scene (a pooled
    // crowd is thousands of objects); outside a sample they search the world as usual.
    template <class T>
    static std::vector<T*> FindAll(const engine::World& world, bool includeInactive = false) {
        const std::vector<Gathered>* all = Gathering(world);
        if (!all) return world.FindObjectsOfType<T>(includeInactive);
        std::vector<T*> out;
        for (const Gathered& g : *all)
            if (includeInactive || g.active)
                if (auto* t = dynamic_cast<T*>(g.component)) out.push_back(t);
        return out;
    }
    template <class T>
    static T* FindFirst(const engine::World& world, bool includeInactive = false) {
        const std::vector<Gathered>* all = Gathering(world);
        if (!all) return world.FindObjectOfType<T>(includeInactive);
        for (const Gathered& g : *all)
            if (includeInactive || g.active)
                if (auto* t = dynamic_cast<T*>(g.component)) return t;
        return nullptr;
    }

private:
    struct Gathered {
        engine::Component* component;
        bool active;
    };
    // The sample's list for that world, gathered on first use; null outside a sample.
    static const std::vector<Gathered>* Gathering(const engine::World& world);

    struct Source {
        std::string key;
        ValueSource fn;
    };
    static std::vector<Source>& Sources();

    std::ofstream out_;
    std::string path_;
};

// Adds the trace to the world; null (logged) when the file cannot be written.
FrameTrace* InstallFrameTrace(engine::World& world, const std::string& path);
