/*
 * Keeps recent notices with their counts in one list and the finished display lines in another.
 * Each post logs, merges the text with an equal notice, trims the list, rebuilds the lines and
 * then raises the revision.
 */
#include "host/desktop/NoticeBoard.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace host {

NoticeBoard& NoticeBoard::shared() {
    static NoticeBoard board;
    return board;
}

void NoticeBoard::post(const std::string& text) {
    post(text, text);
}

void NoticeBoard::post(const std::string& text, const std::string& logged) {
    engine::logLine("desktop host: %s", logged.c_str());
    Entry entry{text, 1};
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&text](const Entry& kept) { return kept.text == text; });
    if (same != entries_.end()) {
        entry.count = same->count + 1;
        entries_.erase(same);
    }
    entries_.push_front(entry);
    // A post adds at most one entry, so dropping one restores the limit.
    if (entries_.size() > kKept) entries_.pop_back();
    shown_.clear();
    for (const Entry& kept : entries_)
        shown_.push_back(kept.count > 1 ? kept.text + " ×" + std::to_string(kept.count) : kept.text);
    ++revision_;
}

}  // namespace host
