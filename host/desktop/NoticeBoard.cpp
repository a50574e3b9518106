/*
 * Puts the newest notice first, drops the oldest past kKept, and raises a revision that tells
 * viewers to redraw.
 */
#include "host/desktop/NoticeBoard.h"

#include "engine/base/Log.h"

namespace host {

NoticeBoard& NoticeBoard::shared() {
    static NoticeBoard board;
    return board;
}

void NoticeBoard::post(const std::string& text) {
    engine::logLine("desktop host: %s", text.c_str());
    notices_.push_front(text);
    if (notices_.size() > kKept) notices_.pop_back();
    ++revision_;
}

}  // namespace host
