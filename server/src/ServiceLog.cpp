/*
 * Writes text, newline and flush under one lock, so a piped reader gets each line at once.
 */
#include "ServiceLog.h"

#include <cstdio>

namespace tolvar::server {

void ServiceLog::line(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace tolvar::server
