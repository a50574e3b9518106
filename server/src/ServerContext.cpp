#include "ServerContext.h"

#include <thread>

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
    : config_(std::move(config)), codeKey_(std::move(codeKey)), providerKey_(std::move(providerKey)) {}

Database& ServerContext::db() {
    thread_local std::map<const ServerContext*, Database*> mine;
    if (auto found = mine.find(this); found != mine.end()) return *found->second;
    auto connection = Database::open(databasePath());
    Database* raw = connection.get();
    {
        std::lock_guard lock(connectionsMutex_);
        connections_[std::this_thread::get_id()] = std::move(connection);
    }
    mine[this] = raw;
    return *raw;
}

}  // namespace tolvar::server
