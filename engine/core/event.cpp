#include "engine/core/event.h"

#include <algorithm>

namespace engine {

void Event::Subscribe(const Delegate& callback) {
    auto next = _list ? std::make_shared<std::vector<Delegate>>(*_list)
                      : std::make_shared<std::vector<Delegate>>();
    next->push_back(callback);
    _list = std::move(next);
}

void Event::Unsubscribe(const Delegate& callback) {
    if (!_list) return;
    auto match = std::find(_list->rbegin(), _list->rend(), callback);
    if (match == _list->rend()) return;
    auto next = std::make_shared<std::vector<Delegate>>(*_list);
    next->erase(next->begin() + (std::distance(match, _list->rend()) - 1));
    if (next->empty()) {
        _list.reset();
    } else {
        _list = std::move(next);
    }
}

void Event::Invoke() const {
    // The snapshot stays alive for the whole walk even if a handler replaces the list.
    auto snapshot = _list;
    if (!snapshot) return;
    for (const Delegate& callback : *snapshot) callback();
}

}  // namespace engine
