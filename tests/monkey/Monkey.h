#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MonkeyAnswers.h"
#include "core/app/ZKID.h"
#include "core/app/ZKMain.h"
#include "core/bridge/testing/RecordingHost.h"
#include "engine/base/Retained.h"
#include "host/driver/AppDriver.h"

namespace tolvar {
class Recharge;
class ZKLayer;
class ZKScrollView;
class ZKWaitor;
}  // namespace tolvar

namespace tolvar::monkey {

// The outcome of a run: how far it got, and the first problem with the seed and event that
// replay it ("" when there was none).
struct MonkeyReport {
    int eventsRun = 0;
    std::string problem;
    std::set<int> screensReached;
    std::map<std::string, int> answersGiven;
    // How often the invariants had something to look at.
    int lockedReturns = 0;
    int patternsDrawn = 0;
    int paymentResults = 0;
    int restingLists = 0;
    int moneyRequests = 0;
    int moneyAnswersLost = 0;
    // A digest of every event's description, in order: equal runs have equal digests.
    std::uint64_t eventDigest = 0;
};

// A careless user and a hostile service at once: the whole app headless on the test driver gets
// random taps, drags, typing, back presses and trips to the background, and every request it sends
// is answered at random. Some runs start signed in, some of those with a gesture lock (the pattern
// known to the monkey, which draws it at the check screen, or not); an order handed to the payment
// sheet is paid, failed or cancelled through the host's payment path, as a person would at the sheet,
// which covers the app meanwhile. After every event it checks that no waiting spinner stays up longer
// than the request timeout, that the navigator's stack agrees with the screen on display, that after
// a return from the background with the lock on the check screen is on display once the slide under
// way has ended, that the payment sheet only opens while the top-up screen of its order is in the
// app, that a payment result handed to the app is shown (the result page or a message)
// once the screen that opened the sheet is on display again, that no row of a resting list lies
// under the list's own pull strips, and that a money screen (purchase, withdrawal, redemption, top-up)
// never has two of its money requests out at once, nor sends one while the answer to its last was
// lost and no answer to the request that tells what became of it has come since. Every choice comes from one
// engine seeded with `seed`, so a seed replays the same events. `screens`, when given, makes the screens
// instead of the app's own factory (the monkey's own tests bring faulty ones).
class Monkey {
  public:
    explicit Monkey(std::uint64_t seed, bool trace = false, ZKMain::LayerFactory screens = nullptr);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    MonkeyReport run(int events);

    // The pattern of the lock in the runs that know it: index = column + 3 x row.
    static constexpr const char* kPattern = "03478";

  private:
    struct Tracked {
        std::string url;
        double due = 0;
        AnswerKind kind = AnswerKind::Success;
        bool done = false;
        // For a money request: its kind (an index of the money kinds) and the screen that sent it.
        int money = -1;
        engine::Retained<ZKLayer> sender;
    };
    struct SpinnerSeen {
        engine::Retained<ZKWaitor> waitor;
        double since = 0;
    };
    // A return from the background with the lock on, until the check screen has been on display.
    struct LockDue {
        double since = 0;
        int screenBefore = 0;
    };
    // A payment result handed to the app, until it has been shown.
    struct ResultDue {
        engine::Retained<ZKLayer> screen;
        bool paid = false;
        std::string message;
        double uncoveredSince = -1;
    };
    class WatchingPump;

    void boot();
    void shutDown();
    // One random event; returns what it did.
    std::string act();
    std::string tapLabel();
    std::string tapWidget();
    std::string tapPoint();
    std::string drag();
    std::string pullList(const ZKScrollView& list);
    std::string type();
    std::string visitBackground();
    std::string visitBackground(double away);
    std::string wait();
    std::string drawPattern();
    // A person who means to top up, once the form knows the bank's limit: the card and amount filled
    // in, then the button.
    std::string topUp(Recharge& recharge);
    // What a person does while the payment sheet covers the app.
    std::string atPaymentSheet();
    // Notes an order the app has handed to the payment sheet since the last look.
    void noteSheet();
    // The screen whose order the sheet shows; null when it has left the app.
    ZKLayer* payingScreen() const;
    std::string payAtSheet();
    // Every frame: notes what was on display for the invariants that wait for it.
    void watchFrame();
    // Pumps `seconds`, answering requests as they fall due.
    void advance(double seconds);
    void serveRequests();
    // A request the app has just sent: a money request is held to the money invariant.
    Tracked track(const std::string& url, AnswerKind kind, double due);
    // What the answer of `kind` to `answered` tells the money invariant.
    void noteMoneyAnswer(const Tracked& answered);
    std::string checkMoney();
    // "" when all is well, else what is wrong.
    std::string check();
    std::string checkSpinners();
    std::string checkNavigator();
    std::string checkLock();
    std::string checkPaymentResult();
    std::string checkLists();
    std::vector<ZKScrollView*> visibleLists() const;
    std::string checkList(ZKScrollView& list);
    engine::Vec2 randomPoint();
    ZKMain* navigator() const;

    Dice dice_;
    std::uint64_t seed_;
    bool trace_;
    ZKMain::LayerFactory screens_;
    std::unique_ptr<ScopedRecordingHost> host_;
    std::unique_ptr<WatchingPump> pump_;
    std::unique_ptr<testing_support::AppDriver> driver_;
    // Frames are looked at only between a boot and the shut-down.
    bool watching_ = false;
    bool knowsPattern_ = false;
    std::optional<LockDue> lockDue_;
    // The order handed to the payment sheet while it is open, and the screen that handed it.
    std::optional<std::vector<std::string>> sheetOrder_;
    engine::Retained<ZKLayer> sheetScreen_;
    // Set when the sheet opened for an order whose top-up screen had already left the app.
    bool sheetWithoutScreen_ = false;
    std::size_t seenOrders_ = 0;
    std::optional<ResultDue> resultDue_;
    std::vector<Tracked> tracked_;
    std::size_t seenRequests_ = 0;
    std::map<ZKWaitor*, SpinnerSeen> spinners_;
    // Per money kind, the screen whose last money request's answer was lost, until an answer to the
    // request that tells its outcome came in.
    std::array<engine::Retained<ZKLayer>, 4> moneyUnknown_;
    std::string moneyProblem_;
    double unsettledSince_ = -1;
    // Since when the navigator has not been sliding; -1 while it slides.
    double restingSince_ = -1;
    std::deque<std::string> recent_;
    MonkeyReport report_;
};

}  // namespace tolvar::monkey
