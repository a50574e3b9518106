#pragma once

#include <ctime>
#include <functional>

namespace tolvar {

// The clock behind request timestamps; tests fix it so signed URLs are repeatable.
using RequestClock = std::function<std::time_t()>;

// An empty clock restores the system clock.
void setRequestClock(RequestClock clock);
std::time_t requestTime();

}  // namespace tolvar
