#pragma once

#include <memory>

#include "core/app/AppSettings.h"
#include "engine/net/HttpTransport.h"

namespace tolvar {

// The real network as the settings ask for it: the CA file that verifies the service and the
// public keys it is pinned to.
std::shared_ptr<engine::HttpTransport> makeServiceTransport(const AppSettings& settings);

}  // namespace tolvar
