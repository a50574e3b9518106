#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace host {

// The requests of the app the development notices listen for, by path.
struct DevelopmentRequests {
    // Each asks the service to send a verification code to `mobileNo` for `busiType`.
    std::vector<std::string> codeRequests;
    // The recharge form's first request; an answer without a bound card ("bindBankCardYn" not "Y")
    // means the form asks for a card number.
    std::string rechargeForm;
};

// What a developer needs from a development start of the service, in the notice strip: every
// verification code it sends ("验证码 123456（开发）"), read from its development hook
// (`apiBase` + "/test/sms_code") once it answered the app's request for the code, and the test cards
// its simulated provider accepts when the recharge form asks for a card. A transport around the
// app's own: every transfer goes through it unchanged, and the hook is asked through it too.
class DevelopmentNotices : public engine::HttpTransport {
  public:
    DevelopmentNotices(std::shared_ptr<engine::HttpTransport> inner, std::string apiBase,
                       DevelopmentRequests requests);

    void start(const engine::HttpTransfer& transfer, engine::HttpFinish finish) override;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The notice listing one test card of each bank.
std::string testCardsNotice();

// Whether the service at `apiBase` is a development start whose aids the simulator may use:
// TOLVAR_DEVELOPMENT is 1 (tools/with-server sets it when it starts one) and the address is on
// loopback, where alone a development service listens.
bool isDevelopmentService(const std::string& apiBase);

}  // namespace host
