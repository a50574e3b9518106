#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/bridge/EventLianLian.h"
#include "core/bridge/PaymentBridge.h"
#include "engine/base/Retained.h"
#include "engine/event/EventDispatcher.h"
#include "engine/time/Scheduler.h"

namespace tolvar {
namespace {

constexpr int kSheets = 4;
constexpr int kResultsPerSheet = 50;

// Payment sheets on threads of their own report results while the main thread runs its frames: every
// result reaches the listener once, on the main thread, and the sanitizer sees no race.
TEST(PaymentDeliveryTest, ResultsFromManyThreadsReachTheMainThreadOnceEach) {
    engine::Scheduler::shared().reset();
    engine::EventDispatcher::shared().reset();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::multiset<std::string> orders;
    int offMainThread = 0;
    const engine::Retained<engine::CustomEventListener> listener =
        engine::EventDispatcher::shared().addCustomListener(kLianLianEventName, [&](engine::CustomEvent* ev) {
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
            orders.insert(static_cast<EventLianLian*>(ev)->noOrder);
        });

    std::atomic<int> started{0};
    std::vector<std::thread> sheets;
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        sheets.emplace_back([sheet, &started] {
            ++started;
            for (int i = 0; i < kResultsPerSheet; ++i) {
                queuePaymentResult({{"ret_flag", "Y"},
                                    {"no_order", "TV" + std::to_string(sheet) + "-" + std::to_string(i)},
                                    {"money_order", "100.00"},
                                    {"result_pay", "SUCCESS"},
                                    {"dt_order", "20261224101500"},
                                    {"ret_msg", "交易成功"},
                                    {"oid_paybill", "B" + std::to_string(i)}});
            }
        });
    }
    // Frames run while the sheets report, then once more after the last of them has finished.
    while (started.load() < kSheets)
        engine::Scheduler::shared().runMainThreadQueue();
    for (int frame = 0; frame < 100; ++frame)
        engine::Scheduler::shared().runMainThreadQueue();
    for (std::thread& sheet : sheets)
        sheet.join();
    engine::Scheduler::shared().runMainThreadQueue();

    EXPECT_EQ(offMainThread, 0);
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(kSheets * kResultsPerSheet));
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        for (int i = 0; i < kResultsPerSheet; ++i)
            EXPECT_EQ(orders.count("TV" + std::to_string(sheet) + "-" + std::to_string(i)), 1u);
    }
    engine::EventDispatcher::shared().removeListener(listener.get());
}

}  // namespace
}  // namespace tolvar
