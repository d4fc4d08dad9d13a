// Event<Args...>: a static event that components subscribe to and any code announces.
// Subscribers are called in subscription order. Unsubscribing (even oneself) during an announcement is safe;
// subscribers added during an announcement are first called by the next one. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies one subscription; 0 is "none".
    using Token = std::size_t;

    Token subscribe(Handler handler) {
        Token token = nextToken_++;
        entries_.push_back(Entry{token, std::move(handler)});
        return token;
    }
    /// Removes the subscription; an unknown or 0 token does nothing.
    void unsubscribe(Token token) {
        for (auto& e : entries_)
            if (e.token == token) e.token = 0;
        if (announcing_ == 0) compact();
    }
    bool hasSubscribers() const {
        for (auto& e : entries_)
            if (e.token) return true;
        return false;
    }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.token != 0;
        return n;
    }
    /// Calls every subscriber with `args`; with no subscribers nothing happens.
    void announce(Args... args) {
        ++announcing_;
        std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].token == 0) continue;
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
    };
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> entries_;
    Token nextToken_ = 1;
    int announcing_ = 0;
};

}  // namespace engine
