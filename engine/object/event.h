// Event<Args...>: a static event that components subscribe to and any code announces.
// Subscribers are called in subscription order. Unsubscribing (even oneself) during an announcement is safe;
// subscribers added during an announcement are first called by the next one. A subscription made for an owner
// ends when the owner is destroyed, so a component that forgets to unsubscribe is never called dead. Main thread
// only.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object/ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies one subscription; 0 is "none".
    using Token = std::size_t;

    /// A subscription for `owner` (a component subscribing itself): it ends when the owner is destroyed.
    Token subscribe(const Object& owner, Handler handler) {
        return add(Ref<const Object>(&owner), std::move(handler));
    }
    /// A subscription that lasts until unsubscribed (for code that is no object).
    Token subscribe(Handler handler) { return add(nullptr, std::move(handler)); }
    /// Removes the subscription; an unknown or 0 token does nothing.
    void unsubscribe(Token token) {
        for (auto& e : entries_)
            if (e.token == token) e.token = 0;
        if (announcing_ == 0) compact();
    }
    bool hasSubscribers() const { return subscriberCount() > 0; }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.live();
        return n;
    }
    /// Calls every subscriber with `args`; with no subscribers nothing happens.
    void announce(Args... args) {
        ++announcing_;
        std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].live()) {
                entries_[i].token = 0;
                continue;
            }
            Handler h = entries_[i].handler;  // copy: the handler may unsubscribe itself
            h(args...);
        }
        if (--announcing_ == 0) compact();
    }
    void clear() {
        for (auto& e : entries_) e.token = 0;
        if (announcing_ == 0) compact();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool owned;
        Ref<const Object> owner;
        bool live() const { return token != 0 && (!owned || owner); }
    };
    Token add(Ref<const Object> owner, Handler handler) {
        Token token = nextToken_++;
        bool owned = static_cast<bool>(owner);
        entries_.push_back(Entry{token, std::move(handler), owned, owner});
        return token;
    }
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live(); });
    }

    std::vector<Entry> entries_;
    Token nextToken_ = 1;
    int announcing_ = 0;
};

}  // namespace engine
