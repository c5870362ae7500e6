#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A typed multicast event. Handlers run synchronously in subscription order; a handler added
// twice runs twice. Adding or removing handlers while the event is raised is safe: the raise in
// progress goes on with the handlers it started with, less any removed since (a removed handler
// is never called after its removal). A handler bound to an object ends with that object, so a
// destroyed subscriber is never reached.
template <class... Args>
class Event {
public:
    using Token = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A free handler; remove it with the returned token.
    Token Add(std::function<void(Args...)> fn) { return Insert(nullptr, nullptr, {}, std::move(fn)); }

    // A handler bound to an object's lifetime (any type deriving from engine::Object).
    template <class T>
    Token Add(T* owner, std::function<void(Args...)> fn) {
        return Insert(owner ? owner->GetLifeline() : nullptr, owner, {}, std::move(fn));
    }

    // A member function, removable by the same (object, method) pair, like a C# delegate.
    template <class T, class R, class... P>
    Token Add(T* owner, R (T::*method)(P...)) {
        return Insert(owner->GetLifeline(), owner, MethodKey(method),
                      [owner, method](Args... a) { (owner->*method)(a...); });
    }

    // The (object, method) pair subscribed once, last in order: an earlier subscription of the
    // same pair is removed first, so calling it again never doubles the handler.
    template <class T, class R, class... P>
    Token AddOnce(T* owner, R (T::*method)(P...)) {
        Remove(owner, method);
        return Add(owner, method);
    }

    // Removes the last added handler with this token / this (object, method) pair.
    void Remove(Token token) {
        RemoveIf([&](const Handler& h) { return h.token == token; });
    }
    template <class T, class R, class... P>
    void Remove(T* owner, R (T::*method)(P...)) {
        auto key = MethodKey(method);
        RemoveIf([&](const Handler& h) { return h.target == owner && h.method == key; });
    }
    // Removes every handler bound to this object.
    void RemoveAll(const void* owner) {
        if (!list_) return;
        Detach();
        auto& v = *list_;
        for (auto& h : v)
            if (h.target == owner) h.removed->store = true;
        std::erase_if(v, [&](const Handler& h) { return h.target == owner; });
    }

    void Clear() {
        if (!list_) return;
        for (auto& h : *list_) h.removed->store = true;
        list_.reset();
    }

    void Raise(Args... args) const {
        if (!list_ || list_->empty()) return;
        // Keep this snapshot alive even if a handler mutates (or clears) the event.
        std::shared_ptr<const List> snapshot = list_;
        raising_++;
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (h.removed->store) continue;
            if (h.life && !h.life->target) {
                sawDead = true;
                continue;
            }
            h.fn(args...);
        }
        raising_--;
        if (sawDead) const_cast<Event*>(this)->PurgeDead();
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t Count() const {
        size_t n = 0;
        if (list_)
            for (const auto& h : *list_)
                if (!h.life || h.life->target) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Flag {
        bool store = false;
    };
    struct Handler {
        std::shared_ptr<Lifeline> life;  // null for free handlers
        const void* target = nullptr;
        std::vector<unsigned char> method;
        std::function<void(Args...)> fn;
        Token token = 0;
        std::shared_ptr<Flag> removed;
    };
    using List = std::vector<Handler>;

    template <class M>
    static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> k(sizeof(M));
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    // Copy on write: a raise in progress holds the old list.
    void Detach() {
        if (!list_) list_ = std::make_shared<List>();
        else if (list_.use_count() > 1) list_ = std::make_shared<List>(*list_);
    }

    Token Insert(std::shared_ptr<Lifeline> life, const void* target, std::vector<unsigned char> method,
                 std::function<void(Args...)> fn) {
        Detach();
        Handler h;
        h.life = std::move(life);
        h.target = target;
        h.method = std::move(method);
        h.fn = std::move(fn);
        h.token = ++nextToken_;
        h.removed = std::make_shared<Flag>();
        list_->push_back(std::move(h));
        return nextToken_;
    }

    template <class Pred>
    void RemoveIf(Pred pred) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            if (pred((*list_)[i])) {
                Detach();
                (*list_)[i].removed->store = true;
                list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void PurgeDead() {
        if (!list_) return;
        Detach();
        std::erase_if(*list_, [](const Handler& h) { return h.life && !h.life->target; });
    }

    std::shared_ptr<List> list_;
    Token nextToken_ = 0;
    mutable int raising_ = 0;
};

}  // namespace engine
