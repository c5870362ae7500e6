#pragma once
// Records, in order, what a test's events raised: one short entry per raise, so a test can
// assert on the whole sequence at once ({"switch", "forced", "release"}).
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace gridtown::testing {

class EventTape {
public:
    // The entries, oldest first.
    std::vector<std::string> entries;

    // Records `name` on each raise, whatever the event carries.
    template <class... Args>
    void Watch(engine::Event<Args...>& event, std::string name) {
        event.Add(&anchor_, [this, name](Args...) { entries.push_back(name); });
    }
    // Records what `format` makes of each raise's arguments.
    template <class... Args, class Format>
    requires std::is_invocable_v<Format&, Args...>
    void Watch(engine::Event<Args...>& event, Format format) {
        event.Add(&anchor_, [this, format](Args... args) { entries.push_back(format(args...)); });
    }
    // Any handler, subscribed for as long as the tape lives (static hubs outlive a test's locals).
    template <class... Args, class Handler>
    void Bind(engine::Event<Args...>& event, Handler handler) {
        event.Add(&anchor_, std::function<void(Args...)>(std::move(handler)));
    }
    // A handler that records `name`, for callbacks that are not events.
    auto Note(std::string name) {
        return [this, name](auto&&...) { entries.push_back(name); };
    }
    void Record(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }

private:
    // Subscriptions are bound to it, so they end with the tape.
    engine::Object anchor_;
};

}  // namespace gridtown::testing
