#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Monkey.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKManager.h"
#include "core/bridge/HostActivity.h"
#include "core/bridge/PaymentBridge.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/action/Call.h"
#include "engine/event/Event.h"
#include "engine/scene/Layer.h"

namespace tolvar::monkey {
namespace {

// The seeds and length ctest runs; TOLVAR_MONKEY_SEED (one seed) and TOLVAR_MONKEY_EVENTS choose
// others, and TOLVAR_MONKEY_TRACE=1 prints every event. Besides the first, these seeds reach a list's
// end, a payment behind the lock, a return during a slide and money requests whose answers are lost
// within their events.
constexpr std::uint64_t kDefaultSeeds[] = {20261224, 1, 5, 8, 12};
constexpr int kDefaultEvents = 5000;

// Unset and empty variables both give the fallback. Base 0 lets the text choose its own notation:
// "16" and "0x10" both read as sixteen, while "010" reads as eight.
std::uint64_t numberFromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fallback : std::strtoull(text, nullptr, 0);
}

std::string summary(const MonkeyReport& report) {
    std::string text = "screens reached:";
    for (const int id : report.screensReached)
        text += " " + std::to_string(id);
    text += "\nreturns from the background with the lock on: " + std::to_string(report.lockedReturns) +
            ", patterns drawn: " + std::to_string(report.patternsDrawn) +
            ", payment results handed over: " + std::to_string(report.paymentResults) +
            ", resting lists looked at: " + std::to_string(report.restingLists) +
            ", money requests: " + std::to_string(report.moneyRequests) +
            " (answers lost: " + std::to_string(report.moneyAnswersLost) + ")";
    text += "\nanswers:";
    for (const auto& [kind, count] : report.answersGiven)
        text += " " + kind + " " + std::to_string(count) + ",";
    return text;
}

TEST(Monkey, SurvivesTheSeededRun) {
    std::vector<std::uint64_t> seeds(std::begin(kDefaultSeeds), std::end(kDefaultSeeds));
    if (const std::uint64_t chosen = numberFromEnvironment("TOLVAR_MONKEY_SEED", 0); chosen != 0)
        seeds = {chosen};
    const int events = static_cast<int>(numberFromEnvironment("TOLVAR_MONKEY_EVENTS", kDefaultEvents));
    for (const std::uint64_t seed : seeds) {
        Monkey monkey(seed, numberFromEnvironment("TOLVAR_MONKEY_TRACE", 0) != 0);
        const MonkeyReport report = monkey.run(events);
        std::printf("monkey seed %" PRIu64 ": %d events\n%s\n", seed, report.eventsRun,
                    summary(report).c_str());
        EXPECT_EQ(report.problem, "");
        EXPECT_EQ(report.eventsRun, events);
    }
}

// A home screen whose request's answer forgets to take the spinner down.
class SpinnerLeftUp : public ZKLayer {
  public:
    static SpinnerLeftUp* createZK(const engine::Value& arg) { return createScreen<SpinnerLeftUp>(arg); }
    ZKID getZKID() override { return ZKID_HOME; }
    void layerLoadStarted(const engine::Value& arg) override {
        ZKLayer::layerLoadStarted(arg);
        sendFastHttp({{kBaseUrlKey, PATH_INVEST_MONEY}});
    }
    // The empty override keeps the base class's back handling from running on this screen.
    void layerBackPressed() override {}
    void httpReceived(engine::CustomEvent* ev) override {
        ev->stopPropagation();
        dropRequestListener();
    }
};

// A home screen that never runs the load hook of the screen base.
class NeverLoaded : public ZKLayer {
  public:
    static NeverLoaded* createZK(const engine::Value& arg) { return createScreen<NeverLoaded>(arg); }
    ZKID getZKID() override { return ZKID_HOME; }
    void layerLoadStarted(const engine::Value&) override {}
};

// The home screen of the test and the app's own gesture check, so that runs with a lock get past it.
template <class Home>
ZKMain::LayerFactory onlyHome() {
    return [](ZKID id, const engine::Value& arg) -> ZKLayer* {
        if (id == ZKID_MIMA_CHECK) return __createZKLayer(id, arg);
        return id == ZKID_HOME ? Home::createZK(arg) : nullptr;
    };
}

// The app's own screens, but the gesture check cannot be made: the lock never shows.
ZKLayer* everyScreenButTheCheck(ZKID id, const engine::Value& arg) {
    return id == ZKID_MIMA_CHECK ? nullptr : __createZKLayer(id, arg);
}

// A top-up screen, made in the home screen's place, that hands an order to the payment sheet and
// ignores how it ends.
class PaysAndForgets : public ZKLayer {
  public:
    static PaysAndForgets* createZK(const engine::Value& arg) { return createScreen<PaysAndForgets>(arg); }
    ZKID getZKID() override { return ZKID_RECHARGE; }
    void layerLoadStarted(const engine::Value& arg) override {
        ZKLayer::layerLoadStarted(arg);
        std::vector<std::string> order(std::size(kPaymentOrderKeys), "x");
        order[0] = "TV20261224101500123456";
        currentHost()->payWithSignOrder(order);
    }
    void layerBackPressed() override {}
};

// A top-up screen, made in the home screen's place, that sends two orders at once.
class OrdersTwice : public ZKLayer {
  public:
    static OrdersTwice* createZK(const engine::Value& arg) { return createScreen<OrdersTwice>(arg); }
    ZKID getZKID() override { return ZKID_RECHARGE; }
    void layerLoadStarted(const engine::Value& arg) override {
        ZKLayer::layerLoadStarted(arg);
        for (const char* amount : {"100", "200"})
            ZKManager::getInstance()->sendHttpImmediate(
                {{kBaseUrlKey, PATH_RECHARGE}, {"rechargeAmt", amount}});
    }
    void layerBackPressed() override {}
};

// A top-up screen, made in the home screen's place, that orders again as soon as its order has ended,
// also when its answer was lost.
class OrdersAfterALostAnswer : public ZKLayer {
  public:
    static OrdersAfterALostAnswer* createZK(const engine::Value& arg) {
        return createScreen<OrdersAfterALostAnswer>(arg);
    }
    ZKID getZKID() override { return ZKID_RECHARGE; }
    void layerLoadStarted(const engine::Value& arg) override {
        ZKLayer::layerLoadStarted(arg);
        order();
    }
    void httpReceived(engine::CustomEvent* ev) override {
        ZKLayer::httpReceived(ev);
        runAction(engine::Call::create([this] { order(); }));
    }
    void layerBackPressed() override {}

  private:
    void order() { sendFastHttp({{kBaseUrlKey, PATH_RECHARGE}, {"rechargeAmt", "100"}}); }
};

// A home screen whose list of rows has its footer parked over the lowest ones.
class FooterOverRows : public ZKLayer {
  public:
    static FooterOverRows* createZK(const engine::Value& arg) { return createScreen<FooterOverRows>(arg); }
    ZKID getZKID() override { return ZKID_HOME; }
    bool initZKLayer(const engine::Value& arg) override {
        if (!ZKLayer::initZKLayer(arg)) return false;
        ZKScrollView* list = ZKScrollView::create();
        if (list == nullptr) return false;
        const float rowHeight = 170 * SCALE;
        list->setContentSize({SCREEN_W, SCREEN_H / 2});
        list->setInnerContainerSize({SCREEN_W, SCREEN_H / 2});
        for (int i = 0; i < 3; ++i) {
            engine::Layer* row = engine::Layer::create();
            if (row == nullptr) return false;
            row->setContentSize({SCREEN_W, rowHeight});
            row->setPosition(0, static_cast<float>(i) * rowHeight);
            list->getInnerContainer()->addChild(row, 0, i);
        }
        list->rowsChanged();
        list->getFooter()->setPosition(0, -rowHeight);
        addChild(list);
        return true;
    }
    void layerBackPressed() override {}
};

TEST(Monkey, ReportsASpinnerLeftUpWithItsSeedAndEvent) {
    const MonkeyReport report = Monkey(3, false, onlyHome<SpinnerLeftUp>()).run(3000);
    // A count below the requested 3000 shows that the run stopped at the problem instead of
    // carrying on to the end.
    EXPECT_LT(report.eventsRun, 3000);
    EXPECT_THAT(report.problem, ::testing::HasSubstr("waiting spinner has been up for"));
    // The event in the message must equal the count in the report: a run that stopped at 120 has
    // to say "event 120 of 3000".
    EXPECT_THAT(report.problem,
                ::testing::HasSubstr("seed 3, event " + std::to_string(report.eventsRun) + " of 3000"));
}

TEST(Monkey, ReportsAScreenOnDisplayThatWasNeverLoaded) {
    const MonkeyReport report = Monkey(3, false, onlyHome<NeverLoaded>()).run(100);
    EXPECT_THAT(report.problem, ::testing::HasSubstr("screen 13 is on display but was never loaded"));
}

// Each invariant catches the fault it is there for, planted in screens of the monkey's own.
TEST(Monkey, ReportsABrokenInvariantWithItsSeedAndEvent) {
    struct Case {
        const char* name;
        std::uint64_t seed;
        ZKMain::LayerFactory screens;
        const char* problem;
    };
    const Case cases[] = {
        {"a lock that never shows", 1, everyScreenButTheCheck, "without the gesture check having been shown"},
        {"a payment result dropped", 1, onlyHome<PaysAndForgets>(), "has been on display for"},
        {"a footer over the rows", 1, onlyHome<FooterOverRows>(), "px under its footer"},
        {"two orders out at once", 1, onlyHome<OrdersTwice>(), "while its first one was still out"},
        {"an order after a lost answer", 1, onlyHome<OrdersAfterALostAnswer>(),
         "while the answer to its last one was lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr int kEvents = 3000;
        const MonkeyReport report = Monkey(c.seed, false, c.screens).run(kEvents);
        EXPECT_LT(report.eventsRun, kEvents);
        EXPECT_THAT(report.problem, ::testing::HasSubstr(c.problem));
        EXPECT_THAT(report.problem, ::testing::HasSubstr("seed " + std::to_string(c.seed) + ", event " +
                                                         std::to_string(report.eventsRun) + " of 3000"));
    }
}

// A failing seed is only useful if running it again does the same things.
TEST(Monkey, ASeedReplaysTheSameEvents) {
    constexpr int kEvents = 400;
    const MonkeyReport first = Monkey(7).run(kEvents);
    const MonkeyReport again = Monkey(7).run(kEvents);
    // Without a second seed, a digest that ignored the events and stayed constant would pass the
    // equalities below.
    const MonkeyReport other = Monkey(8).run(kEvents);
    EXPECT_EQ(first.eventDigest, again.eventDigest);
    EXPECT_EQ(first.answersGiven, again.answersGiven);
    EXPECT_EQ(first.screensReached, again.screensReached);
    EXPECT_NE(first.eventDigest, other.eventDigest);
}

}  // namespace
}  // namespace tolvar::monkey
