/*
 * Holds one process-wide clock that is empty until set; reads fall back to std::time while it is
 * empty.
 */
#include "core/net/RequestClock.h"

namespace tolvar {
namespace {

RequestClock& installedClock() {
    // Built on first use, so it is ready even when called during static initialisation.
    static RequestClock clock;
    return clock;
}

}  // namespace

void setRequestClock(RequestClock clock) {
    installedClock() = std::move(clock);
}

std::time_t requestTime() {
    const RequestClock& clock = installedClock();
    return clock ? clock() : std::time(nullptr);
}

}  // namespace tolvar
