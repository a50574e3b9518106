#pragma once

#include <string>

#include "engine/event/Event.h"

namespace tolvar {

inline constexpr const char* kLianLianEventName = "LianLianEvent";

// The end of one payment attempt as the payment sheet reports it: the seven result strings, in the
// order the host delivers them. The event lives only while it is dispatched.
class EventLianLian : public engine::CustomEvent {
  public:
    EventLianLian() : engine::CustomEvent(kLianLianEventName) {}

    std::string retFlag;
    std::string noOrder;
    std::string moneyOrder;
    std::string resultPay;
    std::string dtOrder;
    std::string retMsg;
    std::string oidPaybill;
};

}  // namespace tolvar
