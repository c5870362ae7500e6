#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace engine {

// A widget's event (a button's onClick, a toggle's onValueChanged): listeners accumulate and
// run in the order added; a listener bound to an object ends with it.
template <class... Args>
class UiEvent {
public:
    using Token = typename Event<Args...>::Token;

    Token AddListener(std::function<void(Args...)> fn) { return event_.Add(std::move(fn)); }
    template <class T>
    Token AddListener(T* owner, std::function<void(Args...)> fn) {
        return event_.Add(owner, std::move(fn));
    }
    void RemoveListener(Token token) { event_.Remove(token); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Raise(args...); }
    size_t ListenerCount() const { return event_.Count(); }

private:
    Event<Args...> event_;
};

}  // namespace engine
