#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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
    // A digest of every event's description, in order: equal runs have equal digests.
    std::uint64_t eventDigest = 0;
};

// A careless user and a hostile service at once: the whole app headless on the test driver gets
// random taps, drags, typing, back presses and trips to the background, and every request it sends
// is answered at random. After every event it checks that no waiting spinner stays up longer than
// the request timeout and that the navigator's stack agrees with the screen on display. Every choice
// comes from one engine seeded with `seed`, so a seed replays the same events. `screens`, when
// given, makes the screens instead of the app's own factory (the monkey's own tests bring faulty
// ones).
class Monkey {
  public:
    explicit Monkey(std::uint64_t seed, bool trace = false, ZKMain::LayerFactory screens = nullptr);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    MonkeyReport run(int events);

  private:
    struct Tracked {
        std::string url;
        double due = 0;
        AnswerKind kind = AnswerKind::Success;
        bool done = false;
    };
    struct SpinnerSeen {
        engine::Retained<ZKWaitor> waitor;
        double since = 0;
    };

    void boot();
    void shutDown();
    // One random event; returns what it did.
    std::string act();
    std::string tapLabel();
    std::string tapWidget();
    std::string tapPoint();
    std::string drag();
    std::string type();
    std::string visitBackground();
    std::string wait();
    // Pumps `seconds`, answering requests as they fall due.
    void advance(double seconds);
    void serveRequests();
    // "" when all is well, else what is wrong.
    std::string check();
    std::string checkSpinners();
    std::string checkNavigator();
    engine::Vec2 randomPoint();
    ZKMain* navigator() const;

    Dice dice_;
    std::uint64_t seed_;
    bool trace_;
    ZKMain::LayerFactory screens_;
    std::unique_ptr<ScopedRecordingHost> host_;
    std::unique_ptr<testing_support::AppDriver> driver_;
    std::vector<Tracked> tracked_;
    std::size_t seenRequests_ = 0;
    std::map<ZKWaitor*, SpinnerSeen> spinners_;
    double unsettledSince_ = -1;
    std::deque<std::string> recent_;
    MonkeyReport report_;
};

}  // namespace tolvar::monkey
