/*
 * Plays a headless app with seeded random taps, drags, typing, payments and trips to the
 * background, and stops at the first broken rule. run() boots the app, then for each event calls
 * act(), passes 0.1 s in advance() and asks check() for a problem. advance() pumps frames and
 * answers due requests through serveRequests(), while WatchingPump shows the frames to
 * watchFrame(), which keeps the clocks that check() reads. Request, spinner, lock and payment
 * bookkeeping belongs to one app start, which act() may end with shutDown() and boot(). The
 * choices come from one dice object, so the order of draws decides what a seed replays.
 */
#include "Monkey.h"

#include <algorithm>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/GestureDigest.h"
#include "core/data/ZKDATA.h"
#include "core/net/ZKWaitor.h"
#include "core/screens/gesture/MimaCheck.h"
#include "core/screens/gesture/PatternLayer.h"
#include "core/screens/topup/Recharge.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/app/Runner.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/InProcessTransport.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"
#include "host/driver/SceneSearch.h"
#include "host/driver/SentRequest.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ServiceAnswers.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The test is nested because a compiler without that macro
// could not parse the call inside a single combined condition.
#define TOLVAR_MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC has this macro predefined under AddressSanitizer. Should both tests hold, the second
// definition is identical to the first, which the preprocessor allows.
#define TOLVAR_MONKEY_ASAN 1
#endif
#ifdef TOLVAR_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace tolvar::monkey {
namespace {

// The real transport's limit for a whole request; a request nobody answers fails after it.
const double kRequestTimeout = std::chrono::duration<double>(engine::CurlSettings{}.totalTimeout).count();
// A spinner may outlast its request by the frame the answer takes and the answering step.
constexpr double kSpinnerSlack = 2.0;
// A screen change slides for a fifth of a second; longer than this and the navigator is stuck.
constexpr double kSettleLimit = 2.0;
// Requests fall due at most this late, and spinners are looked at this often.
constexpr double kStep = 0.25;
// How many event descriptions run() keeps to print after a problem; older ones drop off the front.
constexpr std::size_t kRecentEvents = 12;
// The check screen is asked for a tenth of a second after the return; the navigator may rest that
// long (and a little more) without it, a slide under way not counted.
constexpr double kLockLimit = 0.5;
// A payment result comes in on the next frame and is shown on the one after; a revealed screen
// shows it once its slide has ended.
constexpr double kResultLimit = 0.5;
// A list row may touch a strip's edge; rounding of scaled positions gives a pixel.
constexpr float kOverlapSlack = 1.0f;
// The places of the order fields a payment result repeats (see kPaymentOrderKeys).
constexpr std::size_t kNoOrder = 0, kMoneyOrder = 8, kDtOrder = 15;
// Start value of the 64-bit FNV-1a hash; run() resets the event digest to it.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
// FNV-1a multiplies by this after mixing in a byte; the product wraps modulo 2^64, which is well
// defined for an unsigned type.
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// Where the run is, for a crash report: a crash prints it before the process dies.
char gWhere[160] = "";

// Runs while the process is dying, so it keeps to a ready-made buffer and plain calls. An empty
// gWhere means no run is under way, and nothing is printed.
void sayWhere() {
    if (gWhere[0] == '\0') return;
    // write() may be called from a signal handler, unlike the stdio functions, which could block
    // on a lock the crashed code holds.
    const ssize_t written = ::write(STDERR_FILENO, gWhere, std::strlen(gWhere));
    (void)written;
}

#ifdef TOLVAR_MONKEY_ASAN
// AddressSanitizer reports a crash itself and then ends the process; its death callback adds the
// seed and event without replacing its handlers.
void installCrashReport() {
    __sanitizer_set_death_callback(sayWhere);
}
#else
// Prints the position, then lets the signal take its normal course, so the process still dies with
// the original signal and not with a clean exit.
void onFatalSignal(int signal) {
    sayWhere();
    // SA_RESETHAND has already put the default action back, so this second signal ends the process
    // instead of entering the handler again. It stays blocked until the handler returns.
    std::raise(signal);
}

// The handlers are process-wide, and installing them again for a second Monkey changes nothing.
void installCrashReport() {
    // The empty braces zero the structure, which leaves the signal mask empty; without them the
    // fields not set below would hold garbage.
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}
#endif

// What a person might type into a field, from the sensible to the hostile.
std::string randomText(Dice& dice) {
    // Values for the last case: well-formed numbers beside ones a digit short, the empty string,
    // signs and exponents, quotes, format specifiers, and characters of several bytes in UTF-8.
    static const char* const kTexts[] = {"13812345678",
                                         "1381234567",
                                         "",
                                         "abc12345",
                                         "123456",
                                         "888888",
                                         "王小明",
                                         "110101199001011237",
                                         "11010119900307001X",
                                         "100",
                                         "0.01",
                                         "100.5",
                                         "99999999999",
                                         "-5",
                                         "1e9",
                                         " ",
                                         "'; DROP TABLE users;--",
                                         "😀😀",
                                         "%s%n",
                                         "123456789012345678901234567890"};
    // Four equally likely sources. The draws inside a case depend on the length drawn first, so
    // changing a range shifts what every later event of the same seed does.
    switch (dice.below(4)) {
        case 0: {
            // 0 to 20 digits, so the empty string and numbers too long for a 64-bit integer both
            // occur.
            std::string digits(dice.below(21), '0');
            for (char& digit : digits)
                digit = static_cast<char>('0' + dice.below(10));
            return digits;
        }
        case 1: {
            // 0 to 40 printable ASCII characters: ' ' + 0 is the space and ' ' + 94 is '~', the
            // last one before the control character DEL.
            std::string junk(dice.below(41), ' ');
            for (char& ch : junk)
                ch = static_cast<char>(' ' + dice.below(95));
            return junk;
        }
        case 2:
            // One letter repeated 100 to 399 times, to strain length limits and layout. It still
            // fits the 512-byte buffer of format() when run() records the event.
            return std::string(100 + dice.below(300), static_cast<char>('a' + dice.below(26)));
        default:
            return kTexts[dice.below(std::size(kTexts))];
    }
}

// The stored lock of the runs that know the pattern; made once, as each digest takes a while.
const std::string& knownPatternDigest() {
    // A function-local static is built on the first call, so runs that do not need the pattern do
    // not pay for the digest.
    static const std::string digest = makeGestureDigest(Monkey::kPattern);
    return digest;
}

// The common part of two rectangles. Ones that merely touch share no area and give an empty
// rectangle, whose zero size checkList() then skips. Spans 0..100 and 80..200 overlap from 80 to
// 100, a width of 20.
engine::Rect overlap(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.minX(), b.minX());
    const float right = std::min(a.maxX(), b.maxX());
    const float bottom = std::max(a.minY(), b.minY());
    const float top = std::min(a.maxY(), b.maxY());
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

// Counts the screens that are direct children of the navigator. watchFrame() takes exactly one,
// with no slide under way, as settled; a screen left behind after a slide makes it two.
std::size_t screensInScene(const ZKMain& main) {
    std::size_t count = 0;
    for (engine::Node* child : main.getChildren())
        count += dynamic_cast<ZKLayer*>(child) != nullptr ? 1 : 0;
    return count;
}

// In world coordinates, which is what the driver's tap expects; a node's own position is relative
// to its parent.
engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Rect rect = testing_support::worldRect(node);
    return {rect.minX() + rect.size.width / 2, rect.minY() + rect.size.height / 2};
}

// The far edges are excluded: in a window 640 wide, x = 639.5 is inside and x = 640 is not.
bool inWindow(engine::Vec2 point, engine::Size window) {
    return point.x >= 0 && point.y >= 0 && point.x < window.width && point.y < window.height;
}

// printf formatting into a string, cut at 511 bytes. The values pass through C varargs, so a
// std::string has to be given as c_str(), and the specifiers must match the arguments because the
// pattern is not a literal the compiler can check here.
std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The money requests, the screen that sends each, and the request whose answer tells that screen what
// became of one whose answer was lost.
struct MoneyKind {
    // Wording for the problem texts; nothing is matched against it.
    const char* name;
    // Compared whole with the path of a sent request, so it carries neither host nor query.
    const char* path;
    ZKID screen;
    // An answer that arrives for this path clears the kind's entry in moneyUnknown_, after which
    // the screen may send again.
    const char* outcomePath;
};
// An entry's place here is the value of Tracked::money and the index into moneyUnknown_, so that
// array needs a slot for every kind.
constexpr std::array<MoneyKind, 4> kMoneyKinds = {{
    {"purchase", "/dyh/invest.bl", ZKID_PURCHASE, "/user/accountInfo.bl"},
    {"withdrawal", "/money/withdrawals.bl", ZKID_CASH_DRAW, "/money/go_withdrawals.bl"},
    {"redemption", "/user/redeem_apply.bl", ZKID_RECOVER, "/user/investing_info.bl"},
    {"top-up order", "/money/recharge.bl", ZKID_RECHARGE, "/money/go_recharge.bl"},
}};

// Drops the host and the query, which vary between requests, so the rest can be compared with the
// paths in kMoneyKinds.
std::string pathOf(const std::string& url) {
    return testing_support::parseSentRequest(url, "").path;
}

// Index into kMoneyKinds, or -1 for a request that moves no money. Callers test for the negative
// value before using it as an index.
int moneyKindOf(const std::string& path) {
    for (std::size_t k = 0; k < kMoneyKinds.size(); ++k)
        if (path == kMoneyKinds[k].path) return static_cast<int>(k);
    return -1;
}

// No word of the service reaches the app: it cannot know whether the request was made.
bool losesTheAnswer(AnswerKind kind) {
    // A kind not listed here counts as word from the service: noteMoneyAnswer() then records no
    // unknown outcome, and may clear one. A new AnswerKind has to be put on the right side of this
    // line.
    return kind == AnswerKind::FailureStatus || kind == AnswerKind::WrongCheck ||
           kind == AnswerKind::TransportError || kind == AnswerKind::NoAnswer;
}

}  // namespace

// Steps the runner and lets the monkey look at every frame, so what is on display only briefly (a
// message the next tap closes) is seen too.
class Monkey::WatchingPump : public testing_support::FramePump {
  public:
    // Just binds the reference, since the Monkey constructor passes itself in before it is fully
    // built.
    explicit WatchingPump(Monkey& monkey) : monkey_(monkey) {}
    void frame(float dt) override {
        // The runner goes first, so watchFrame() sees the state this frame produced and not the
        // one before it.
        runner_.frame(dt);
        monkey_.watchFrame();
    }

  private:
    Monkey& monkey_;
    testing_support::RunnerPump runner_;
};

// Starts no app; run() does that. The pump is made once and serves every app start of this Monkey,
// since boot() hands the driver a bare pointer to it.
Monkey::Monkey(std::uint64_t seed, bool trace, ZKMain::LayerFactory screens)
    : dice_(seed),
      seed_(seed),
      trace_(trace),
      screens_(std::move(screens)),
      pump_(std::make_unique<WatchingPump>(*this)) {
    installCrashReport();
}

// After a finished run shutDown() finds no driver and returns at once. Clearing gWhere keeps a
// later crash elsewhere in the process from being blamed on this run.
Monkey::~Monkey() {
    shutDown();
    gWhere[0] = '\0';
}

// Asked for anew at each use, because boot() and shutDown() destroy the manager instance and a
// kept pointer would outlive it.
ZKMain* Monkey::navigator() const {
    return ZKManager::getInstance()->getZKMain();
}

// Brings up a fresh app. Process-wide state is wiped first, then come the host, the driver and the
// app, then the stored user, and last the monkey's own bookkeeping.
void Monkey::boot() {
    // The settings, the manager, the user record and the investment data outlive an app start, so
    // without these resets a run would depend on what ran before it and the seed would not replay.
    app_testing::clearSettingsEnvironment();
    ZKManager::destroyInstance();
    app_testing::forgetUser();
    ZKDATA::getInvestInfo().clear();
    ZKDATA::needUpdateInvest = true;
    // Made before the driver, whose text-entry callback below is built from this host.
    host_ = std::make_unique<ScopedRecordingHost>();
    testing_support::DriverSettings settings = app_testing::headlessSettings();
    settings.typeText = app_testing::typingInto(*host_);
    // Requests still open when a run ends are failed by the monkey itself.
    settings.reportProblem = [](const std::string&) {};
    // Every frame the driver pumps now goes through watchFrame(), including those inside a tap or
    // a drag.
    settings.pump = pump_.get();
    driver_ = std::make_unique<testing_support::AppDriver>(std::move(settings));
    driver_->boot(createAppDelegate());
    ZKManager::getInstance()->setSettings(app_testing::testSettings());
    // Replaces the screen factory when the test gave one; an empty one keeps the app's own
    // screens.
    if (screens_) navigator()->setLayerFactory(screens_);
    // Half the runs start signed in, so the screens behind the login are reached too.
    if (dice_.chance(50)) {
        // Fixed values, so that what the app stores for a signed-in run depends on the dice alone.
        ZKDATA::setMobileNo("13811112222");
        ZKDATA::setUserNm("u13811112222");
        if (dice_.chance(50)) {
            ZKDATA::setRealNm("张三");
            ZKDATA::setIdCardNo("110101199001011234");
        }
        // Some runs have a gesture lock, so returns from the background meet the gesture check; in
        // half of them the monkey knows the pattern and may get past the check, in the others the
        // stored lock is not even a digest.
        knowsPattern_ = false;
        if (dice_.chance(40)) {
            knowsPattern_ = dice_.chance(50);
            ZKDATA::setMimaOn(true);
            ZKDATA::setMimaStr(knowsPattern_ ? knownPatternDigest() : "a gesture the monkey never draws");
            ZKDATA::saveMimaInfo();
        }
        // Saved, as the login leaves it: a return from the background reads the record again.
        ZKDATA::saveUserInfo();
    }
    // The counters index lists of the new driver and host, which start empty, and the times are on
    // the new driver's clock. Values left from the last start would skip requests or make
    // deadlines meaningless. recent_ is kept, so a report can show events from before a restart.
    tracked_.clear();
    moneyUnknown_ = {};
    moneyProblem_.clear();
    seenRequests_ = 0;
    spinners_.clear();
    // A negative time means the clock is not running, here and for restingSince_ and
    // uncoveredSince.
    unsettledSince_ = -1;
    restingSince_ = -1;
    lockDue_.reset();
    sheetOrder_.reset();
    sheetScreen_ = {};
    sheetWithoutScreen_ = false;
    seenOrders_ = 0;
    resultDue_.reset();
    // Turned on after the resets above, as watchFrame() reads the very fields they set.
    watching_ = true;
    // Ten steps of kStep, with requests answered on the way, so the first event meets an app that
    // has had time to start.
    advance(2.5);
}

// Takes the app down and returns the process to a neutral state. A second call finds no driver and
// does nothing, so run() and the destructor can both call it.
void Monkey::shutDown() {
    // Frames are still pumped below, and watchFrame() must not note sheets or start clocks for an
    // app on its way out.
    watching_ = false;
    if (!driver_) return;
    // These hold references to screens and spinners, which would otherwise stay alive after the
    // app that owns them is gone.
    spinners_.clear();
    sheetScreen_ = {};
    resultDue_.reset();
    moneyUnknown_ = {};
    tracked_.clear();
    if (engine::InProcessTransport* network = driver_->network()) {
        // pending() is read again after each failure, since a failed request leaves the list and
        // the app may send another in response. The first entry is therefore always the one to
        // fail.
        while (!network->pending().empty())
            network->fail(0, "Timeout was reached");
    }
    // Two frames in which the app can react to the failures. An app that is already ending gets
    // none.
    if (!engine::Runner::shared().isEnding()) driver_->pumpFrames(2);
    // The frames just pumped may have sent new requests, so the list is emptied once more before
    // the driver finishes.
    while (!driver_->network()->pending().empty())
        driver_->network()->fail(0, "Timeout was reached");
    // The app is finished before its manager is destroyed, and the driver goes last because it
    // carries out the finish.
    driver_->finish();
    ZKManager::destroyInstance();
    driver_.reset();
    // These caches are shared by the whole process; emptied, they give the next start the same
    // cold beginning as the first.
    engine::AnimationCache::shared().removeAllAnimations();
    engine::FrameRegistry::shared().clear();
    engine::TextureCache::shared().dropAll();
    // Released after the driver, whose text-entry callback was built from this host.
    host_.reset();
    app_testing::forgetUser();
    ZKDATA::getInvestInfo().clear();
}

// Plays up to the given number of events and stops at the first problem, which it reports with the
// seed, the event's index and the latest events. An empty problem in the report means that all of
// them ran.
MonkeyReport Monkey::run(int events) {
    report_ = {};
    report_.eventDigest = kFnvOffset;
    boot();
    for (int index = 0; index < events; ++index) {
        // Written before the event starts, so a crash inside act(), advance() or check() names the
        // right one, as in "monkey seed 7 crashed in event 41 of 500".
        std::snprintf(gWhere, sizeof gWhere, "\nmonkey seed %" PRIu64 " crashed in event %d of %d\n", seed_,
                      index, events);
        const std::string what = act();
        if (trace_) std::fprintf(stderr, "monkey event %d: %s\n", index, what.c_str());
        // FNV-1a: mix in a byte, then multiply, so the order of the events counts as well as their
        // text. The cast keeps bytes above 127, as in UTF-8 text, from being sign-extended into
        // the upper bits.
        for (const char ch : what)
            report_.eventDigest = (report_.eventDigest ^ static_cast<unsigned char>(ch)) * kFnvPrime;
        recent_.push_back(format("event %d: %s", index, what.c_str()));
        if (recent_.size() > kRecentEvents) recent_.pop_front();
        // Less than kStep, so it is a single step: the event gets a little time to take effect
        // before the rules are checked.
        advance(0.1);
        const std::string problem = check();
        if (!problem.empty()) {
            std::string last;
            for (const std::string& line : recent_)
                last += "\n  " + line;
            // The event list is appended outside format(), whose buffer would cut it off.
            report_.problem = format("seed %" PRIu64 ", event %d of %d: %s\nthe last events:", seed_, index,
                                     events, problem.c_str()) +
                              last;
            break;
        }
        // Reached after a clean check, so the failing event is not counted: a problem in event 7
        // leaves eventsRun at 7, for events 0 to 6.
        report_.eventsRun = index + 1;
    }
    shutDown();
    return report_;
}

// Chooses one event, carries it out and returns its description, which goes into the trace, the
// digest and the report. Special situations come first, such as an ended app, an open payment
// sheet or the gesture check; otherwise a weighted roll decides.
std::string Monkey::act() {
    // A running app is restarted in 8 of 1000 events. For an ended app the test stops at the first
    // operand and no dice are drawn.
    if (engine::Runner::shared().isEnding() || dice_.below(1000) < 8) {
        // Read before shutDown() and boot(), after which the runner belongs to the new app.
        const bool ended = engine::Runner::shared().isEnding();
        shutDown();
        boot();
        return ended ? "the app had ended: start it again" : "start the app again";
    }
    // While a sheet is open the app's own screens are out of the person's reach, so just paying,
    // leaving the app or waiting are offered.
    noteSheet();
    if (sheetOrder_) return atPaymentSheet();
    ZKMain* main = navigator();
    if (knowsPattern_ && main->getCurLayerID() == ZKID_MIMA_CHECK && !main->isTransitioning() &&
        dice_.chance(40))
        return drawPattern();
    // Requires a positive limit and no slide under way. Random taps would seldom fill in the
    // amount and press the button in the right order, so this shortcut gets orders made often
    // enough to test payments.
    if (auto* recharge = dynamic_cast<Recharge*>(main->getCurLayer());
        recharge && recharge->getLimit() > 0 && !main->isTransitioning() && dice_.chance(30))
        return topUp(*recharge);
    if (dice_.chance(10)) {
        // With no list on display this falls through to the general roll, having used up one draw.
        if (const std::vector<ZKScrollView*> lists = visibleLists(); !lists.empty())
            return pullList(*lists[dice_.below(lists.size())]);
    }
    // The bounds are cumulative: 25 % label, 15 % widget, 12 % bare point, 10 % drag, 14 % typing,
    // 8 % back, 3 % background and the remaining 13 % waiting.
    const std::size_t roll = dice_.below(100);
    if (roll < 25) return tapLabel();
    if (roll < 40) return tapWidget();
    if (roll < 52) return tapPoint();
    if (roll < 62) return drag();
    if (roll < 76) return type();
    if (roll < 84) {
        driver_->pressBack();
        return "back";
    }
    if (roll < 87) return visitBackground();
    return wait();
}

// Braced initialisers are evaluated left to right, so x is drawn before y whatever the compiler,
// and a seed gives the same point everywhere.
engine::Vec2 Monkey::randomPoint() {
    const engine::Size window = driver_->windowSize();
    return {dice_.between(0, window.width), dice_.between(0, window.height)};
}

// Taps the middle of a random visible label, as a person aims at words. The tap goes by position,
// so whatever takes touches at that point receives it.
std::string Monkey::tapLabel() {
    const auto labels = testing_support::visibleLabels(*driver_->scene(), driver_->windowSize());
    if (labels.empty()) return tapPoint();
    engine::Label* label = labels[dice_.below(labels.size())];
    // Copied before the tap, which may change the text or remove the label with its screen.
    const std::string text = label->getString();
    driver_->tap(centreOf(*label));
    return "tap the label \"" + text + "\"";
}

// Like tapLabel(), but for things that take touches, which also reaches buttons and fields without
// words on them.
std::string Monkey::tapWidget() {
    std::vector<engine::Widget*> widgets;
    const engine::Size window = driver_->windowSize();
    testing_support::forEachInDrawOrder(*driver_->scene(), [&](engine::Node& node) {
        auto* widget = dynamic_cast<engine::Widget*>(&node);
        // The tap lands on the centre, so a widget whose centre lies outside the window is left
        // out even if part of it shows.
        if (widget && widget->isTouchEnabled() && widget->isEnabled() && widget->isVisibleInTree() &&
            inWindow(centreOf(*widget), window)) {
            widgets.push_back(widget);
        }
    });
    if (widgets.empty()) return tapPoint();
    engine::Widget* widget = widgets[dice_.below(widgets.size())];
    // Described before the tap, as the widget may be gone afterwards.
    const std::string what = testing_support::describeNode(*widget);
    driver_->tap(centreOf(*widget));
    return "tap the widget " + what;
}

std::string Monkey::tapPoint() {
    const engine::Vec2 point = randomPoint();
    driver_->tap(point);
    return format("tap (%.0f, %.0f)", point.x, point.y);
}

std::string Monkey::pullList(const ZKScrollView& list) {
    // Up from the list's lower part, as a person scrolls to its end and pulls for more.
    const engine::Size window = driver_->windowSize();
    const engine::Rect view = testing_support::worldRect(list);
    // Starts 5 to 30 % of the list's height above its lower edge. For a view from y = 100 with
    // height 800 that is y = 140 to 340.
    const engine::Vec2 from{view.midX(), view.minY() + view.size.height * dice_.between(0.05f, 0.3f)};
    // Moves up by 30 to 120 % of the height but stays inside the window: from y = 340 a pull of
    // 960 would end at 1300, and in a window 960 high it stops at 959.
    const engine::Vec2 to{from.x,
                          std::min(window.height - 1, from.y + view.size.height * dice_.between(0.3f, 1.2f))};
    const double seconds = dice_.between(0.1f, 0.8f);
    driver_->drag(from, to, seconds);
    return format("pull a list up from (%.0f, %.0f) to (%.0f, %.0f) in %.2f s", from.x, from.y, to.x, to.y,
                  seconds);
}

// Either a line between two random points or, in 60 % of cases, a swipe along one axis. The second
// point is drawn in both cases and then replaced for a swipe.
std::string Monkey::drag() {
    const engine::Size window = driver_->windowSize();
    const engine::Vec2 from = randomPoint();
    engine::Vec2 to = randomPoint();
    if (dice_.chance(60)) {
        // A swipe along one axis, as lists and pagers are moved.
        const float distance = dice_.between(-700, 700);
        // Up to 700 px either way; one coordinate is kept from the start, so the swipe is exactly
        // vertical or horizontal.
        to = dice_.chance(50) ? engine::Vec2{from.x, from.y + distance}
                              : engine::Vec2{from.x + distance, from.y};
        // The distance may lead outside the window: from y = 300 by 700 gives 1000, which a window
        // 960 high turns into 959, and by -700 gives -400, which becomes 0.
        to.x = std::clamp(to.x, 0.0f, window.width - 1);
        to.y = std::clamp(to.y, 0.0f, window.height - 1);
    }
    const double seconds = dice_.between(0.03f, 0.6f);
    driver_->drag(from, to, seconds);
    return format("drag (%.0f, %.0f) to (%.0f, %.0f) in %.2f s", from.x, from.y, to.x, to.y, seconds);
}

// Typing needs an open dialog. Without one a label is tapped instead, and that tap may open a
// dialog for a later event.
std::string Monkey::type() {
    if (host_->host().openTextDialog() == nullptr) return tapLabel();
    if (dice_.chance(15)) {
        host_->host().dismissDialog();
        // One frame for the app to take in the closed dialog before the next event.
        driver_->pumpFrames(1);
        return "close the text-entry dialog";
    }
    const std::string text = randomText(dice_);
    driver_->typeText(text);
    return "type \"" + text + "\"";
}

// Picks how the person leaves: 25 % straight after a tap, 60 % for 0.1 to 3 s and 15 % for 3 to 12
// s.
std::string Monkey::visitBackground() {
    const std::size_t roll = dice_.below(100);
    // A person who leaves the app right after a tap, while the screen change it started still slides.
    if (roll < 25) {
        // The tap has to come first, and the time away is 0, so advance() adds no frame in which
        // the slide could finish before the return.
        const std::string tapped = dice_.chance(50) ? tapLabel() : tapWidget();
        return tapped + ", then " + visitBackground(0);
    }
    return visitBackground(roll < 85 ? dice_.between(0.1f, 3) : dice_.between(3, 12));
}

// Carries out one trip and, if a gesture lock is set, starts the deadline by which the check
// screen must have appeared.
std::string Monkey::visitBackground(double away) {
    driver_->background();
    advance(away);
    driver_->foreground();
    ZKMain* main = navigator();
    // Tested after the return, with the settings as they are then. A lock that is on but has no
    // stored pattern sets no deadline.
    if (main && ZKDATA::isMimaOn() && !ZKDATA::getMimaStr().empty()) {
        ++report_.lockedReturns;
        // A deadline still open from an earlier return is kept, so leaving again and again cannot
        // postpone it. watchFrame() clears it once the check screen is the current one.
        if (!lockDue_) lockDue_ = LockDue{driver_->elapsed(), static_cast<int>(main->getCurLayerID())};
    }
    return format("to the background for %.1f s and back", away);
}

// Draws the stored pattern on the check screen, so that runs which know it can get past the lock.
// A replaced screen or a missing pad turns the event into a wait.
std::string Monkey::drawPattern() {
    auto* check = dynamic_cast<MimaCheck*>(navigator()->getCurLayer());
    PatternLayer* pad = check ? check->getPad() : nullptr;
    if (pad == nullptr) return wait();
    std::vector<engine::Vec2> path;
    // A digit is the index of a point on the pad, so '4' becomes 4, and the drag passes the
    // centres in the pattern's order.
    for (const char* digit = kPattern; *digit != '\0'; ++digit)
        path.push_back(pad->convertToWorldSpace(pad->getPointCentre(*digit - '0')));
    driver_->drag(path, 0.5);
    ++report_.patternsDrawn;
    return "draw the gesture pattern";
}

// Notices a payment order newly handed to the host and remembers which screen it belongs to. Both
// watchFrame() and act() call it; the count makes a repeated call harmless.
void Monkey::noteSheet() {
    const auto orders = host_->host().paymentOrders();
    if (orders.size() <= seenOrders_) return;
    seenOrders_ = orders.size();
    // If several orders came in since the last look, the newest is the one on the sheet.
    sheetOrder_ = orders.back();
    // Held by reference, so the screen can still be identified, and its address not reused, if the
    // app drops it while the sheet is open.
    sheetScreen_ = engine::Retained<ZKLayer>(payingScreen());
    // With no top-up screen left there is nobody to show the result to; checkPaymentResult()
    // reports this at the next check.
    sheetWithoutScreen_ = !sheetScreen_;
}

ZKLayer* Monkey::payingScreen() const {
    // An order answered after its screen was covered is still that screen's: the top-most top-up
    // screen; null when none is left in the app.
    ZKMain* main = navigator();
    if (main->getCurLayerID() == ZKID_RECHARGE) return main->getCurLayer();
    const auto& stack = main->getLayerStack();
    // The stack's top is at its back, so walking backwards meets the most recently covered top-up
    // screen first.
    for (auto held = stack.rbegin(); held != stack.rend(); ++held) {
        if ((*held)->getZKID() == ZKID_RECHARGE) return held->get();
    }
    return nullptr;
}

// Fills in the card number and the amount and presses the button as one event. The values include
// a short card number, an empty one, a zero amount and a very large one, so refusals are met as
// well as orders.
std::string Monkey::topUp(Recharge& recharge) {
    JQEditBox* amount = recharge.getAmountField();
    engine::Button* button = recharge.getRechargeButton();
    if (amount == nullptr || button == nullptr) return wait();
    static const char* const kCards[] = {"6222020000000000", "6222", ""};
    static const char* const kAmounts[] = {"100", "0.01", "500.5", "100000000", "0"};
    std::string what = "top up:";
    // The screen may have no card field; && stops there and then no dice are drawn for it.
    if (JQEditBox* card = recharge.getCardField(); card != nullptr && dice_.chance(70)) {
        driver_->tap(centreOf(*card));
        const std::string number = kCards[dice_.below(std::size(kCards))];
        // The tap may open no dialog, for instance with something lying over the field. The
        // description names the number all the same.
        if (host_->host().openTextDialog() != nullptr) driver_->typeText(number);
        what += " card \"" + number + "\",";
        // Time for requests to be answered and the screen to react before the amount is entered.
        advance(dice_.between(0.1f, 1.5f));
    }
    driver_->tap(centreOf(*amount));
    const std::string sum = kAmounts[dice_.below(std::size(kAmounts))];
    if (host_->host().openTextDialog() != nullptr) driver_->typeText(sum);
    driver_->tap(centreOf(*button));
    return what + " amount \"" + sum + "\", then the button";
}

// 45 % finish the payment, 35 % leave the app with the sheet open and 20 % wait; the sheet stays
// open after the last two.
std::string Monkey::atPaymentSheet() {
    const std::size_t roll = dice_.below(100);
    if (roll < 45) return payAtSheet();
    if (roll < 80) return visitBackground();
    return wait();
}

// Ends the open sheet with a random outcome, hands it to the app as the host would, and sets a
// deadline for the app to show it.
std::string Monkey::payAtSheet() {
    struct Outcome {
        const char* name;
        bool paid;
        const char* resultPay;
        // For an unpaid outcome watchFrame() looks for this very text in the message box.
        const char* message;
    };
    // What the provider reports for each choice at the sheet.
    static constexpr Outcome kOutcomes[] = {
        {"paid", true, "SUCCESS", "交易成功"},
        {"paid, still processing", true, "PROCESSING", "交易成功"},
        {"refused", false, "FAILURE", "支付失败，请稍后重试"},
        {"cancelled", false, "FAILURE", "用户取消支付"},
        {"provider unreachable", false, "FAILURE", "无法连接支付服务，请稍后重试"},
    };
    const Outcome& outcome = kOutcomes[dice_.below(std::size(kOutcomes))];
    // A copy, because sheetOrder_ is reset before the function ends.
    const std::vector<std::string> order = *sheetOrder_;
    const auto field = [&order](std::size_t index) -> std::string {
        // An order with fewer fields than expected yields an empty string instead of a read past
        // its end.
        return index < order.size() ? order[index] : "";
    };
    // The result repeats the order's number, amount and time, and their positions in the list
    // matter. The last field, the provider's own number, is empty for an unpaid order.
    host_->host().deliverPaymentResult({outcome.paid ? "Y" : "N", field(kNoOrder), field(kMoneyOrder),
                                        outcome.resultPay, field(kDtOrder), outcome.message,
                                        outcome.paid ? "2026122410150012345678" : ""});
    ++report_.paymentResults;
    // Set after delivery, with its clock not yet running: watchFrame() starts that once the screen
    // is uncovered and at rest.
    if (sheetScreen_) resultDue_ = ResultDue{sheetScreen_, outcome.paid, outcome.message};
    // From the next event on, act() picks ordinary events again.
    sheetOrder_.reset();
    sheetScreen_ = {};
    return std::string("at the payment sheet: ") + outcome.name;
}

std::string Monkey::wait() {
    // One wait in ten lasts 5 to 32 s, which brings unanswered requests and stuck spinners nearer
    // to their limits within a single event.
    const double seconds = dice_.chance(90) ? dice_.between(0.05f, 1.5f) : dice_.between(5, 32);
    advance(seconds);
    return format("wait %.1f s", seconds);
}

// Lets simulated time pass in steps of at most kStep, answering requests between them: 0.6 s
// becomes 0.25, 0.25 and 0.1. It stops early when the app ends.
void Monkey::advance(double seconds) {
    // The small tolerance keeps a rounding remainder from causing one more, practically empty
    // step.
    while (seconds > 1e-6 && !engine::Runner::shared().isEnding()) {
        const double step = std::min(seconds, kStep);
        driver_->pump(step);
        seconds -= step;
        serveRequests();
        // Called to record when a spinner first appears, so its age is known to within a step. The
        // returned text is dropped here; check() asks again.
        checkSpinners();
    }
    // For advance(0) the loop does not run, and this is the one chance for due requests to be
    // answered.
    serveRequests();
}

// Plays the service in two passes: requests new since the last call get an answer kind and a due
// time, then those already due are answered.
void Monkey::serveRequests() {
    engine::InProcessTransport* network = driver_->network();
    const double now = driver_->elapsed();
    const auto& history = network->history();
    // The history keeps growing, and seenRequests_ marks how far it has been handled, so a request
    // gets its kind and time exactly once.
    for (; seenRequests_ < history.size(); ++seenRequests_) {
        const AnswerKind kind = pickKind(dice_);
        // An unanswered request comes due when the real transport would give up; the others after
        // 0 to 1.2 s, which also lets answers arrive out of order.
        const double due =
            kind == AnswerKind::NoAnswer ? now + kRequestTimeout : now + dice_.between(0, 1.2f);
        tracked_.push_back(track(history[seenRequests_].url, kind, due));
    }
    for (bool answered = true; answered;) {
        answered = false;
        // Fetched anew after every answer: answering takes an entry out and may make the app send
        // more, so the old indexes no longer hold.
        const auto pending = network->pending();
        for (std::size_t index = 0; index < pending.size() && !answered; ++index) {
            // Matched by URL. Where two open requests share one, the earlier tracked entry that is
            // not done is taken.
            auto tracked = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) {
                return !t.done && t.url == pending[index].url;
            });
            // A request sent in reply to an answer of this pass is not tracked yet; it waits for
            // the next call to be given its kind and time.
            if (tracked == tracked_.end() || tracked->due > now) continue;
            const MonkeyAnswer answer = answerFor(tracked->url, tracked->kind, dice_);
            if (answer.failed) {
                network->fail(index, answer.error);
            } else {
                network->answer(index, answer.status, answer.body);
            }
            tracked->done = true;
            // After the app has received the answer or failure, so the notes on unknown outcomes
            // follow what it has been told.
            noteMoneyAnswer(*tracked);
            ++report_.answersGiven[kindName(tracked->kind)];
            answered = true;
        }
    }
    // Finished entries are marked in the loop and removed here, so no iterator into tracked_ is
    // invalidated while it is in use.
    std::erase_if(tracked_, [](const Tracked& t) { return t.done; });
}

// Records a sent request and, for one that moves money, who sent it. It also catches the two ways
// of risking a double payment: a second request while the first is out, and a repeat while the
// first one's outcome is unknown.
Monkey::Tracked Monkey::track(const std::string& url, AnswerKind kind, double due) {
    Tracked sent;
    sent.url = url;
    sent.due = due;
    sent.kind = kind;
    sent.money = moneyKindOf(pathOf(url));
    // The sender stays empty for ordinary requests, and the money rules do not apply to them.
    if (sent.money < 0) return sent;
    ++report_.moneyRequests;
    const MoneyKind& money = kMoneyKinds[static_cast<std::size_t>(sent.money)];
    // The sender: the screen of its kind on display, else the topmost one the stack covers.
    ZKMain* main = navigator();
    if (main->getCurLayerID() == money.screen) {
        sent.sender = main->getCurLayer();
    } else {
        const auto& stack = main->getLayerStack();
        for (auto held = stack.rbegin(); held != stack.rend() && !sent.sender; ++held)
            if ((*held)->getZKID() == money.screen) sent.sender = held->get();
    }
    // Without a sender the rules cannot be judged, and the first problem found is kept until
    // check() reports it.
    if (!sent.sender || !moneyProblem_.empty()) return sent;
    for (const Tracked& out : tracked_) {
        // Kind and screen must both match, so two screens of the same kind may each have a request
        // out.
        if (!out.done && out.money == sent.money && out.sender == sent.sender) {
            moneyProblem_ = format("screen %d sent a second %s while its first one was still out",
                                   money.screen, money.name);
            return sent;
        }
    }
    // The sender is not null here, so an empty slot cannot match. A match means this screen lost
    // an answer and no outcome request has been answered since.
    if (moneyUnknown_[static_cast<std::size_t>(sent.money)] == sent.sender)
        moneyProblem_ = format(
            "screen %d sent a %s while the answer to its last one was lost and no answer to %s has told it "
            "what became of that one",
            money.screen, money.name, money.outcomePath);
    return sent;
}

// Keeps moneyUnknown_: a lost answer to a money request sets its kind's slot to the sender, and an
// answer to that kind's outcome request empties it.
void Monkey::noteMoneyAnswer(const Tracked& answered) {
    if (answered.money >= 0) {
        if (answered.sender && losesTheAnswer(answered.kind)) {
            ++report_.moneyAnswersLost;
            moneyUnknown_[static_cast<std::size_t>(answered.money)] = answered.sender;
        }
        // A money request that was answered leaves the slot as it was; it says nothing about an
        // earlier one whose answer was lost.
        return;
    }
    // An outcome request that is itself lost tells the screen nothing, so the slot stays set.
    if (losesTheAnswer(answered.kind)) return;
    const std::string path = pathOf(answered.url);
    // Goes by kind and not by screen: an answer to /money/go_recharge.bl empties slot 3, the
    // top-up order's, whichever screen asked.
    for (std::size_t k = 0; k < kMoneyKinds.size(); ++k)
        if (path == kMoneyKinds[k].outcomePath) moneyUnknown_[k] = {};
}

// Returns what track() found, after letting go of screens the navigator no longer holds.
std::string Monkey::checkMoney() {
    // A screen that has left the app takes its unknown outcome with it.
    ZKMain* main = navigator();
    for (auto& sender : moneyUnknown_)
        if (sender && !main->holds(sender.get())) sender = {};
    // The request itself stays tracked and will be answered, but without a sender its loss is no
    // longer recorded.
    for (Tracked& out : tracked_)
        if (out.sender && !main->holds(out.sender.get())) out.sender = {};
    return moneyProblem_;
}

// Looks at the state after each frame and keeps the clocks; it reports nothing itself.
// checkLock(), checkPaymentResult() and checkNavigator() later compare these clocks with their
// limits.
void Monkey::watchFrame() {
    if (!watching_) return;
    ZKMain* main = navigator();
    if (main == nullptr) return;
    // The sheet is seen on the frame it opens: a tap the event still makes then goes to the app.
    noteSheet();
    // Settled for a frame, say in the background where no event is checked, the navigator starts
    // its settling time afresh.
    if (!main->isTransitioning() && screensInScene(*main) == 1) unsettledSince_ = -1;
    // restingSince_ is the time the latest slide was first seen finished. A new slide clears it,
    // so the time spent sliding does not count against the lock's deadline.
    if (main->isTransitioning()) {
        restingSince_ = -1;
    } else if (restingSince_ < 0) {
        restingSince_ = driver_->elapsed();
    }
    const ZKID current = main->getCurLayerID();
    // Being the current screen is enough, even if its slide has not ended.
    if (lockDue_ && current == ZKID_MIMA_CHECK) lockDue_.reset();
    if (!resultDue_) return;
    // A paid order must lead to the result screen, an unpaid one to a message box holding the
    // outcome's text.
    const bool shown =
        resultDue_->paid
            ? current == ZKID_RECHARGE_RESULT
            : main->getMsgBox() != nullptr &&
                  !testing_support::labelsShowing(*main->getMsgBox(), resultDue_->message).empty();
    if (shown) {
        resultDue_.reset();
        return;
    }
    ZKLayer* screen = resultDue_->screen.get();
    const auto& stack = main->getLayerStack();
    // Covered screens are out of the scene but still in the stack, and may show the result once
    // they are revealed.
    const bool covered =
        std::any_of(stack.begin(), stack.end(), [screen](const auto& held) { return held.get() == screen; });
    if (screen != main->getCurLayer() && !covered) {
        // The screen has left the app (a logout at the lock, say): nowhere left to show the result.
        resultDue_.reset();
        return;
    }
    // The clock runs just while the paying screen is in front and at rest; a cover or a slide sets
    // it back, and the limit then starts from zero.
    const bool onDisplay = screen == main->getCurLayer() && !main->isTransitioning();
    if (!onDisplay) {
        resultDue_->uncoveredSince = -1;
    } else if (resultDue_->uncoveredSince < 0) {
        resultDue_->uncoveredSince = driver_->elapsed();
    }
}

// Returns the first problem found, or an empty string. checkNavigator() has to come before the
// checks after it, which use the navigator and its current screen without testing for null.
std::string Monkey::check() {
    if (std::string problem = checkSpinners(); !problem.empty()) return problem;
    if (std::string problem = checkNavigator(); !problem.empty()) return problem;
    if (std::string problem = checkLock(); !problem.empty()) return problem;
    if (std::string problem = checkPaymentResult(); !problem.empty()) return problem;
    if (std::string problem = checkMoney(); !problem.empty()) return problem;
    return checkLists();
}

// Reports a gesture check that failed to appear after a return. While a slide is under way it
// reaches no verdict.
std::string Monkey::checkLock() {
    if (!lockDue_) return "";
    ZKMain* main = navigator();
    if (main->isTransitioning() || restingSince_ < 0) return "";
    const double now = driver_->elapsed();
    // Counts from the later of the return and the end of the last slide. At rest since 10.0 with a
    // return at 12.0, the time is 0.3 s at 12.3, which passes, and 0.6 s at 12.6, which is
    // reported.
    const double resting = now - std::max(restingSince_, lockDue_->since);
    if (resting < kLockLimit) return "";
    return format(
        "the gesture lock is on, the app came back from the background %.1f s ago on screen %d, and "
        "screen %d has been on display for %.1f s without the gesture check having been shown",
        now - lockDue_->since, lockDue_->screenBefore, static_cast<int>(main->getCurLayerID()), resting);
}

// Reports an order with no screen left to receive its result, and a result the paying screen has
// not shown within kResultLimit.
std::string Monkey::checkPaymentResult() {
    if (sheetWithoutScreen_)
        return "the payment sheet opened for an order whose top-up screen had left the app: nothing "
               "is left to show what the user paid";
    // A negative time means the screen is covered or sliding, so the limit is not running.
    if (!resultDue_ || resultDue_->uncoveredSince < 0) return "";
    const double since = driver_->elapsed() - resultDue_->uncoveredSince;
    if (since < kResultLimit) return "";
    return format(
        "a payment result (%s, \"%s\") was handed to the app, and screen %d, which opened the payment "
        "sheet, has been on display for %.1f s without showing it",
        resultDue_->paid ? "paid" : "not paid", resultDue_->message.c_str(),
        static_cast<int>(resultDue_->screen->getZKID()), since);
}

// The pointers are not held, so they are for use before the app changes its scene again.
std::vector<ZKScrollView*> Monkey::visibleLists() const {
    std::vector<ZKScrollView*> lists;
    testing_support::forEachInDrawOrder(*driver_->scene(), [&](engine::Node& node) {
        if (auto* list = dynamic_cast<ZKScrollView*>(&node); list && list->isVisibleInTree())
            lists.push_back(list);
    });
    return lists;
}

std::string Monkey::checkLists() {
    for (ZKScrollView* list : visibleLists()) {
        if (std::string problem = checkList(*list); !problem.empty()) return problem;
    }
    return "";
}

// Reports a row lying under the pull header or the footer of a list at rest; the strip would hide
// part of it.
std::string Monkey::checkList(ZKScrollView& list) {
    // Rows may pass under a strip while the list moves or springs back, so just a list at rest is
    // judged.
    if (list.isDragging() || list.isFlinging() || list.isBouncing() || list.isAutoScrolling()) return "";
    ++report_.restingLists;
    const engine::Rect view = testing_support::worldRect(list);
    for (engine::Node* strip : {list.getHeader(), list.getFooter()}) {
        // The strip's background is what hides rows, so a strip without a visible one is skipped.
        engine::Node* background = strip ? strip->getChildByName("background") : nullptr;
        if (background == nullptr || !background->isVisibleInTree()) continue;
        // The part of the strip inside the list's view. A strip pushed out beyond the edge has
        // none and cannot hide anything a person sees.
        const engine::Rect shown = overlap(testing_support::worldRect(*background), view);
        if (shown.size.height <= kOverlapSlack) continue;
        for (engine::Node* row : list.getInnerContainer()->getChildren()) {
            if (!row->isVisible()) continue;
            const engine::Rect covered = overlap(shown, testing_support::worldRect(*row));
            // Both sides must exceed the slack: a row 30 px under the footer is reported, one that
            // is 1 px under it is not.
            if (covered.size.height <= kOverlapSlack || covered.size.width <= kOverlapSlack) continue;
            auto* screen = navigator()->getCurLayer();
            engine::Label* caption = strip == list.getHeader() ? list.getHeaderText() : list.getFooterText();
            return format("a resting list on screen %d has a row (tag %d) %.0f px under its %s (\"%s\")",
                          screen ? static_cast<int>(screen->getZKID()) : -1, row->getTag(),
                          covered.size.height, strip == list.getHeader() ? "pull header" : "footer",
                          caption ? caption->getString().c_str() : "");
        }
    }
    return "";
}

// Notes when each spinner was first seen and reports one that outlasts the request timeout and its
// slack. advance() calls it between steps for the notes, check() for the verdict.
std::string Monkey::checkSpinners() {
    const double now = driver_->elapsed();
    std::set<ZKWaitor*> present;
    testing_support::forEachInDrawOrder(*driver_->scene(), [&](engine::Node& node) {
        if (auto* waitor = dynamic_cast<ZKWaitor*>(&node)) present.insert(waitor);
    });
    // Forgets spinners that have left the scene, which also releases the reference held on them.
    std::erase_if(spinners_, [&](const auto& seen) { return !present.contains(seen.first); });
    for (ZKWaitor* waitor : present) {
        // Held, so that a later spinner cannot take the address of one that has gone.
        spinners_.try_emplace(waitor, SpinnerSeen{engine::Retained<ZKWaitor>(waitor), now});
    }
    for (const auto& [waitor, seen] : spinners_) {
        // Measured from the first sighting: try_emplace() above leaves the entry of a known
        // spinner alone, so its start time does not move.
        if (now - seen.since > kRequestTimeout + kSpinnerSlack) {
            // Names the screen if the spinner is its direct child; otherwise the report says -1.
            const auto* screen = dynamic_cast<const ZKLayer*>(waitor->getParent());
            return format(
                "a waiting spinner has been up for %.1f s, longer than the %.0f s request timeout, on "
                "screen %d",
                now - seen.since, kRequestTimeout,
                screen ? static_cast<int>(const_cast<ZKLayer*>(screen)->getZKID()) : -1);
        }
    }
    return "";
}

// Checks the navigator's rules: one current screen in the scene, visible, loaded and in place, and
// covered screens out of the scene and inactive. While it is changing screens just the duration is
// judged.
std::string Monkey::checkNavigator() {
    ZKMain* main = navigator();
    // These two tests come first, because everything below goes through the navigator and its
    // current screen.
    if (main == nullptr || driver_->scene() != main) return "the scene on display is not the navigator";
    ZKLayer* current = main->getCurLayer();
    if (current == nullptr) return "the navigator shows no screen";
    const int id = static_cast<int>(current->getZKID());
    std::vector<int> others;
    for (engine::Node* child : main->getChildren()) {
        // Other screens in the scene are normal during a slide; afterwards they mean one was not
        // taken out.
        if (auto* layer = dynamic_cast<ZKLayer*>(child); layer && layer != current)
            others.push_back(static_cast<int>(layer->getZKID()));
    }
    const double now = driver_->elapsed();
    if (main->isTransitioning() || !others.empty()) {
        // Starts the clock at the first unsettled sighting. Later checks leave it running, unless
        // watchFrame() saw a settled frame in between, so separate slides do not add up.
        if (unsettledSince_ < 0) unsettledSince_ = now;
        if (now - unsettledSince_ <= kSettleLimit) return "";
        std::string list;
        for (const int other : others)
            list += " " + std::to_string(other);
        return format(
            "the navigator has not settled for %.1f s on screen %d (sliding: %s; other screens in the "
            "scene:%s)",
            now - unsettledSince_, id, main->isTransitioning() ? "yes" : "no", list.c_str());
    }
    unsettledSince_ = -1;
    // Recorded once settled, so a screen counts as reached when it has come to rest and not while
    // it slides past.
    report_.screensReached.insert(id);
    if (current->getParent() != main) return format("screen %d is the current one but not in the scene", id);
    if (!current->isVisible()) return format("screen %d is the current one but hidden", id);
    // The first screen of the app, the splash, is shown without the load hook.
    if (!current->isActive() && current->getZKID() != ZKID_SPLASH)
        return format("screen %d is on display but was never loaded or was unloaded", id);
    const engine::Vec2 at = current->getPosition();
    // Exact comparison: a finished slide must leave the screen at precisely (0, 0), not merely
    // near it.
    if (at.x != 0 || at.y != 0) return format("screen %d is on display at (%.0f, %.0f)", id, at.x, at.y);
    const auto& stack = main->getLayerStack();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        ZKLayer* covered = stack[i].get();
        const int coveredId = static_cast<int>(covered->getZKID());
        // A screen that is both current and covered would come back on top of itself when the
        // person goes back.
        if (covered == current) return format("screen %d is on display and also in the stack at %zu", id, i);
        if (covered->getParent() != nullptr)
            return format("covered screen %d (stack place %zu) is still in the scene", coveredId, i);
        // A covered screen should have been unloaded when it left the display; one still active
        // would go on working unseen.
        if (covered->isActive())
            return format("covered screen %d (stack place %zu) is still active", coveredId, i);
        // Compares with the places below it, so each pair is looked at once.
        for (std::size_t j = 0; j < i; ++j) {
            if (stack[j].get() == covered) return format("screen %d is in the stack twice", coveredId);
        }
    }
    return "";
}

}  // namespace tolvar::monkey
