#include "ServerContext.h"

namespace tolvar::server {

void CodeOutbox::deliver(const std::string& mobileNo, const std::string& busiType, const std::string& code) {
    std::lock_guard lock(mutex_);
    codes_[mobileNo + "/" + busiType] = code;
}

std::optional<std::string> CodeOutbox::latest(const std::string& mobileNo,
                                              const std::string& busiType) const {
    std::lock_guard lock(mutex_);
    const auto found = codes_.find(mobileNo + "/" + busiType);
    if (found == codes_.end()) return std::nullopt;
    return found->second;
}

ServerContext::ServerContext(ServerConfig config, std::string codeKey, std::string providerKey)
    : config_(std::move(config)),
      codeKey_(std::move(codeKey)),
      providerKey_(std::move(providerKey)),
      replayGuard_(kRequestWindowSeconds, config_.database),
      connections_(config_.database, config_.connectionLimit) {}

}  // namespace tolvar::server
