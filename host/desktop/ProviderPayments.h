#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

// The seven strings a payment sheet reports when it ends: ret_flag, no_order, money_order, result_pay,
// dt_order, ret_msg, oid_paybill.
using PaymentResultStrings = std::array<std::string, 7>;

// Posts a signed order (its seventeen fields in the payment sheet's order) with the outcome a person
// chose ("success", "pending", "fail", "cancel") to the simulated provider of the service whose web
// site is at `webBase`, and returns the provider's seven result strings. A provider that cannot be
// reached, or answers something else, gives a refused result saying so.
PaymentResultStrings payAtProvider(const std::string& webBase, const std::vector<std::string>& orderFields,
                                   const std::string& outcome);

// Payments in flight: each one talks to the provider on a thread of its own and hands the result to
// its `deliver` on that thread, as the real payment kit reports from its own thread.
class ProviderPayments {
  public:
    ProviderPayments() = default;
    ProviderPayments(const ProviderPayments&) = delete;
    ProviderPayments& operator=(const ProviderPayments&) = delete;
    // Waits for the payments still in flight; results that come in from now on are dropped, since the
    // app they were for is ending.
    ~ProviderPayments();

    void pay(std::string webBase, std::vector<std::string> orderFields, std::string outcome,
             std::function<void(const PaymentResultStrings&)> deliver);
    // Returns once every payment started so far has delivered its result.
    void waitAll();

  private:
    std::atomic<bool> ending_{false};
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

}  // namespace host
