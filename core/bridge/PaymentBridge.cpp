/*
 * Moves a payment result from the host's thread to the main thread. queuePaymentResult picks the
 * known keys out of the map and cleans their text, and the queued task then logs the values and
 * dispatches them as one event.
 */
#include "core/bridge/PaymentBridge.h"

#include <array>
#include <utility>

#include "core/bridge/EventLianLian.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/TextLayout.h"
#include "engine/time/Scheduler.h"

namespace tolvar {
namespace {

std::string validUtf8(const std::string& text) {
    const std::vector<char32_t> codepoints = engine::decodeUtf8(text);
    return engine::encodeUtf8(codepoints, 0, codepoints.size());
}

// The indexes follow kPaymentResultKeys: result_pay is key 3, so values[3] becomes resultPay.
// Reordering the keys means changing the log line and the assignments here as well.
void dispatchPaymentResult(const std::array<std::string, std::size(kPaymentResultKeys)>& values) {
    engine::logLine(
        "retFlag=%s, noOrder=%s, moneyOrder=%s, resultPay=%s, dtOrder=%s, retMsg=%s, oidPaybill=%s",
        values[0].c_str(), values[1].c_str(), values[2].c_str(), values[3].c_str(), values[4].c_str(),
        values[5].c_str(), values[6].c_str());
    EventLianLian event;
    event.retFlag = values[0];
    event.noOrder = values[1];
    event.moneyOrder = values[2];
    event.resultPay = values[3];
    event.dtOrder = values[4];
    event.retMsg = values[5];
    event.oidPaybill = values[6];
    engine::EventDispatcher::shared().dispatch(event);
}

}  // namespace

void queuePaymentResult(const ParamMap& result) {
    std::array<std::string, std::size(kPaymentResultKeys)> values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto found = result.find(kPaymentResultKeys[i]);
        if (found != result.end()) values[i] = validUtf8(found->second);
    }
    // The task owns the array, so the caller's map may be gone by the time it runs.
    engine::Scheduler::shared().performOnMainThread(
        [values = std::move(values)] { dispatchPaymentResult(values); });
}

}  // namespace tolvar
