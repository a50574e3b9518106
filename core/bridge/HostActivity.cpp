/*
 * Keeps one non-owning pointer for the whole process; a new installation replaces the old.
 */
#include "core/bridge/HostActivity.h"

namespace tolvar {
namespace {

HostActivity* installed = nullptr;

}  // namespace

HostActivity* currentHost() {
    return installed;
}

void installHost(HostActivity* host) {
    installed = host;
}

}  // namespace tolvar
