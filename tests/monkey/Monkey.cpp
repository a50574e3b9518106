/*
 * Drives the whole app headless with random taps, drags, typing, background visits and waits, and
 * stops at the first broken rule. A run boots the app and then repeats act, advance and check.
 * Advance moves the driver's clock in small steps, and after each one it answers the requests that
 * have fallen due and notes the waiting spinners. The random choices come from one seeded dice, so
 * the order of rolls is part of what a seed means: one roll added or removed shifts the choices
 * after it. An event's description goes into the digest, by which two runs can be compared.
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
#include "core/data/ZKDATA.h"
#include "core/net/ZKWaitor.h"
#include "engine/app/Runner.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/InProcessTransport.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"
#include "host/driver/SceneSearch.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ServiceAnswers.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The test is
// nested because a compiler without __has_feature could not parse the call. Defining the macro
// twice with the same value is allowed.
#define TOLVAR_MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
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
constexpr std::size_t kRecentEvents = 12;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// Where the run is, for a crash report: a crash prints it before the process dies.
char gWhere[160] = "";

// May run inside a signal handler, so it uses a fixed buffer and write, with no stdio and no
// allocation. An empty buffer means no run is under way and prints nothing.
void sayWhere() {
    if (gWhere[0] == '\0') return;
    const ssize_t written = ::write(STDERR_FILENO, gWhere, std::strlen(gWhere));
    (void)written;
}

#ifdef TOLVAR_MONKEY_ASAN
// AddressSanitizer handles fatal errors itself, so the line is hooked into its death callback and
// its own report is kept.
void installCrashReport() {
    __sanitizer_set_death_callback(sayWhere);
}
#else
// SA_RESETHAND has put the default action back by the time this runs, so raising the signal again
// ends the process with the original signal instead of coming back here.
void onFatalSignal(int signal) {
    sayWhere();
    std::raise(signal);
}

void installCrashReport() {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}
#endif

// What a person might type into a field, from the sensible to the hostile.
std::string randomText(Dice& dice) {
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
    // Four shapes with equal chances: digits, printable junk, one long repeated letter, or a text
    // from the table.
    switch (dice.below(4)) {
        case 0: {
            // Gives 0 to 20 digits, so an empty entry can come from here too.
            std::string digits(dice.below(21), '0');
            for (char& digit : digits)
                digit = static_cast<char>('0' + dice.below(10));
            return digits;
        }
        case 1: {
            std::string junk(dice.below(41), ' ');
            // Adding 0 to 94 to the space character covers printable ASCII, from the space to the
            // tilde.
            for (char& ch : junk)
                ch = static_cast<char>(' ' + dice.below(95));
            return junk;
        }
        case 2:
            // 100 to 399 copies of a single letter.
            return std::string(100 + dice.below(300), static_cast<char>('a' + dice.below(26)));
        default:
            return kTexts[dice.below(std::size(kTexts))];
    }
}

engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Rect rect = testing_support::worldRect(node);
    return {rect.minX() + rect.size.width / 2, rect.minY() + rect.size.height / 2};
}

// The right and lower edges lie outside: in a window 640 wide, x = 639.5 is in and x = 640 is not.
bool inWindow(engine::Vec2 point, engine::Size window) {
    return point.x >= 0 && point.y >= 0 && point.x < window.width && point.y < window.height;
}

// A result over 511 bytes is cut, so run appends the list of last events outside the pattern. The
// values go straight to snprintf: they must match the pattern, and strings must be passed as char
// pointers.
std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, bool trace, ZKMain::LayerFactory screens)
    : dice_(seed), seed_(seed), trace_(trace), screens_(std::move(screens)) {
    installCrashReport();
}

// shutDown does nothing when no driver is left, so it may follow a finished run. Clearing the text
// keeps a later crash in the same process from being blamed on this run.
Monkey::~Monkey() {
    shutDown();
    gWhere[0] = '\0';
}

ZKMain* Monkey::navigator() const {
    return ZKManager::getInstance()->getZKMain();
}

// Starts a fresh app on a new driver. The settings environment, the manager, the stored user and
// the investment data outlive a driver, so they are reset before the app boots; otherwise a seed
// would depend on what ran before it.
void Monkey::boot() {
    app_testing::clearSettingsEnvironment();
    ZKManager::destroyInstance();
    app_testing::forgetUser();
    ZKDATA::getInvestInfo().clear();
    ZKDATA::needUpdateInvest = true;
    host_ = std::make_unique<ScopedRecordingHost>();
    testing_support::DriverSettings settings = app_testing::headlessSettings();
    // The typing hook refers to the host, so the host is made before it, and shutDown drops the
    // driver before the host.
    settings.typeText = app_testing::typingInto(*host_);
    // Requests still open when a run ends are failed by the monkey itself.
    settings.reportProblem = [](const std::string&) {};
    driver_ = std::make_unique<testing_support::AppDriver>(std::move(settings));
    driver_->boot(createAppDelegate());
    ZKManager::getInstance()->setSettings(app_testing::testSettings());
    // The navigator is reached through the manager, so the factory can go in only once the app has
    // booted. Without a factory the app's own screens stay.
    if (screens_) navigator()->setLayerFactory(screens_);
    // Half the runs start signed in, so the screens behind the login are reached too.
    if (dice_.chance(50)) {
        ZKDATA::setMobileNo("13811112222");
        ZKDATA::setUserNm("u13811112222");
        // The rolls are nested: of all boots, a quarter have a real name and an identity card, and
        // an eighth have the gesture lock, with or without the name.
        if (dice_.chance(50)) {
            ZKDATA::setRealNm("张三");
            ZKDATA::setIdCardNo("110101199001011234");
        }
        // Some runs have a gesture lock the monkey does not know, so returns from the background
        // meet the gesture check.
        if (dice_.chance(25)) {
            ZKDATA::setMimaOn(true);
            ZKDATA::setMimaStr("a gesture the monkey never draws");
            ZKDATA::saveMimaInfo();
        }
        // Saved, as the login leaves it: a return from the background reads the record again.
        ZKDATA::saveUserInfo();
    }
    // These belong to one driver. seenRequests_ is an index into its transport's history, and the
    // times are on its clock, so they start over with the new one. A negative unsettledSince_
    // means the navigator is settled.
    tracked_.clear();
    seenRequests_ = 0;
    spinners_.clear();
    unsettledSince_ = -1;
    advance(2.5);
}

void Monkey::shutDown() {
    if (!driver_) return;
    // The map holds references to spinner nodes, which are let go before the app is taken down.
    spinners_.clear();
    if (engine::InProcessTransport* network = driver_->network()) {
        while (!network->pending().empty())
            network->fail(0, "Timeout was reached");
    }
    // The frames let the app take in the failures. That may send new requests, hence the second
    // round of failing them. An app that is already ending gets no more frames.
    if (!engine::Runner::shared().isEnding()) driver_->pumpFrames(2);
    while (!driver_->network()->pending().empty())
        driver_->network()->fail(0, "Timeout was reached");
    driver_->finish();
    ZKManager::destroyInstance();
    driver_.reset();
    // These caches are shared by the whole process and would otherwise carry over into the next
    // boot.
    engine::AnimationCache::shared().removeAllAnimations();
    engine::FrameRegistry::shared().clear();
    engine::TextureCache::shared().dropAll();
    host_.reset();
    app_testing::forgetUser();
    ZKDATA::getInvestInfo().clear();
}

MonkeyReport Monkey::run(int events) {
    report_ = {};
    report_.eventDigest = kFnvOffset;
    boot();
    for (int index = 0; index < events; ++index) {
        // Written before the event, so a crash during the event, the wait after it or the check
        // names the right one.
        std::snprintf(gWhere, sizeof gWhere, "\nmonkey seed %" PRIu64 " crashed in event %d of %d\n", seed_,
                      index, events);
        const std::string what = act();
        if (trace_) std::fprintf(stderr, "monkey event %d: %s\n", index, what.c_str());
        // FNV-1a over the bytes of the description. The cast keeps bytes above 127, as in Chinese
        // labels, from being sign-extended, so the digest does not depend on whether char is
        // signed.
        for (const char ch : what)
            report_.eventDigest = (report_.eventDigest ^ static_cast<unsigned char>(ch)) * kFnvPrime;
        recent_.push_back(format("event %d: %s", index, what.c_str()));
        if (recent_.size() > kRecentEvents) recent_.pop_front();
        advance(0.1);
        const std::string problem = check();
        if (!problem.empty()) {
            std::string last;
            for (const std::string& line : recent_)
                last += "\n  " + line;
            report_.problem = format("seed %" PRIu64 ", event %d of %d: %s\nthe last events:", seed_, index,
                                     events, problem.c_str()) +
                              last;
            break;
        }
        // Reached only when the check passed: a problem found in event 7 leaves this at 7, for
        // events 0 to 6.
        report_.eventsRun = index + 1;
    }
    shutDown();
    return report_;
}

std::string Monkey::act() {
    // A restart happens when the app has ended, or otherwise in 8 of 1000 events. An ended app
    // skips the roll, because the left side already decides.
    if (engine::Runner::shared().isEnding() || dice_.below(1000) < 8) {
        // Read before the restart, since the new app is no longer ending.
        const bool ended = engine::Runner::shared().isEnding();
        shutDown();
        boot();
        return ended ? "the app had ended: start it again" : "start the app again";
    }
    // The limits add up, so each share is the difference to the one before: 25 label, 15 widget,
    // 12 point, 10 drag, 14 typing, 8 back, 3 background, and the remaining 13 wait.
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

engine::Vec2 Monkey::randomPoint() {
    const engine::Size window = driver_->windowSize();
    return {dice_.between(0, window.width), dice_.between(0, window.height)};
}

std::string Monkey::tapLabel() {
    const auto labels = testing_support::visibleLabels(*driver_->scene(), driver_->windowSize());
    if (labels.empty()) return tapPoint();
    engine::Label* label = labels[dice_.below(labels.size())];
    // Copied before the tap, which may change the label or remove it together with its screen.
    const std::string text = label->getString();
    driver_->tap(centreOf(*label));
    return "tap the label \"" + text + "\"";
}

std::string Monkey::tapWidget() {
    std::vector<engine::Widget*> widgets;
    const engine::Size window = driver_->windowSize();
    testing_support::forEachInDrawOrder(*driver_->scene(), [&](engine::Node& node) {
        auto* widget = dynamic_cast<engine::Widget*>(&node);
        // Taps go to a widget's centre, so a widget whose centre is off the window is left out
        // even if part of it shows.
        if (widget && widget->isTouchEnabled() && widget->isEnabled() && widget->isVisibleInTree() &&
            inWindow(centreOf(*widget), window)) {
            widgets.push_back(widget);
        }
    });
    if (widgets.empty()) return tapPoint();
    engine::Widget* widget = widgets[dice_.below(widgets.size())];
    const std::string what = testing_support::describeNode(*widget);
    driver_->tap(centreOf(*widget));
    return "tap the widget " + what;
}

std::string Monkey::tapPoint() {
    const engine::Vec2 point = randomPoint();
    driver_->tap(point);
    return format("tap (%.0f, %.0f)", point.x, point.y);
}

std::string Monkey::drag() {
    const engine::Size window = driver_->windowSize();
    const engine::Vec2 from = randomPoint();
    engine::Vec2 to = randomPoint();
    if (dice_.chance(60)) {
        // A swipe along one axis, as lists and pagers are moved.
        const float distance = dice_.between(-700, 700);
        // The sideways coordinate stays that of the start, and the end is clamped to the window:
        // from y = 100, a distance of -700 ends at y = 0.
        to = dice_.chance(50) ? engine::Vec2{from.x, from.y + distance}
                              : engine::Vec2{from.x + distance, from.y};
        to.x = std::clamp(to.x, 0.0f, window.width - 1);
        to.y = std::clamp(to.y, 0.0f, window.height - 1);
    }
    const double seconds = dice_.between(0.03f, 0.6f);
    driver_->drag(from, to, seconds);
    return format("drag (%.0f, %.0f) to (%.0f, %.0f) in %.2f s", from.x, from.y, to.x, to.y, seconds);
}

std::string Monkey::type() {
    // Text can go in only while a text dialog is open. Otherwise the event becomes a label tap,
    // which makes its own roll.
    if (host_->host().openTextDialog() == nullptr) return tapLabel();
    if (dice_.chance(15)) {
        host_->host().dismissDialog();
        driver_->pumpFrames(1);
        return "close the text-entry dialog";
    }
    const std::string text = randomText(dice_);
    driver_->typeText(text);
    return "type \"" + text + "\"";
}

std::string Monkey::visitBackground() {
    const double away = dice_.chance(80) ? dice_.between(0.1f, 3) : dice_.between(3, 12);
    driver_->background();
    // Requests are still served while the app is in the background, so an answer can arrive before
    // it returns.
    advance(away);
    driver_->foreground();
    return format("to the background for %.1f s and back", away);
}

std::string Monkey::wait() {
    // One wait in ten is long, 5 to 32 s, which gives late requests time to fall due.
    const double seconds = dice_.chance(90) ? dice_.between(0.05f, 1.5f) : dice_.between(5, 32);
    advance(seconds);
    return format("wait %.1f s", seconds);
}

void Monkey::advance(double seconds) {
    // Repeated subtraction can leave a tiny remainder; the limit keeps that from costing one more
    // step. A wait of 0.6 s runs as 0.25, 0.25 and 0.1. The loop also ends as soon as the app is
    // ending.
    while (seconds > 1e-6 && !engine::Runner::shared().isEnding()) {
        const double step = std::min(seconds, kStep);
        driver_->pump(step);
        seconds -= step;
        serveRequests();
        // Called here for its bookkeeping: a spinner's time starts within a step of its appearing.
        // The verdict is asked for again by check, after the event.
        checkSpinners();
    }
    serveRequests();
}

void Monkey::serveRequests() {
    engine::InProcessTransport* network = driver_->network();
    const double now = driver_->elapsed();
    const auto& history = network->history();
    // Each request gets its kind of answer and its due time once, when first seen. The history
    // keeps answered requests too, so the index alone tells which are new.
    for (; seenRequests_ < history.size(); ++seenRequests_) {
        const AnswerKind kind = pickKind(dice_);
        const double due =
            kind == AnswerKind::NoAnswer ? now + kRequestTimeout : now + dice_.between(0, 1.2f);
        tracked_.push_back({history[seenRequests_].url, due, kind});
    }
    // Answering a request changes the pending list and makes its indexes stale. So each pass works
    // on a copy, answers at most one request and starts again, until a pass finds nothing due.
    for (bool answered = true; answered;) {
        answered = false;
        const auto pending = network->pending();
        for (std::size_t index = 0; index < pending.size() && !answered; ++index) {
            // Requests are matched by address, since places in the pending list shift. Of several
            // open ones with the same address, the entry tracked first is used first.
            auto tracked = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) {
                return !t.done && t.url == pending[index].url;
            });
            if (tracked == tracked_.end() || tracked->due > now) continue;
            const MonkeyAnswer answer = answerFor(tracked->url, tracked->kind, dice_);
            if (answer.failed) {
                network->fail(index, answer.error);
            } else {
                network->answer(index, answer.status, answer.body);
            }
            tracked->done = true;
            ++report_.answersGiven[kindName(tracked->kind)];
            answered = true;
        }
    }
    // Finished entries are removed after the loop, so no iterator into the list is in use by then.
    std::erase_if(tracked_, [](const Tracked& t) { return t.done; });
}

std::string Monkey::check() {
    if (std::string problem = checkSpinners(); !problem.empty()) return problem;
    return checkNavigator();
}

std::string Monkey::checkSpinners() {
    const double now = driver_->elapsed();
    std::set<ZKWaitor*> present;
    testing_support::forEachInDrawOrder(*driver_->scene(), [&](engine::Node& node) {
        if (auto* waitor = dynamic_cast<ZKWaitor*>(&node)) present.insert(waitor);
    });
    // A spinner that has left the scene is forgotten and its reference released; if it appears
    // again, its time starts anew.
    std::erase_if(spinners_, [&](const auto& seen) { return !present.contains(seen.first); });
    for (ZKWaitor* waitor : present) {
        // Held, so that a later spinner cannot take the address of one that has gone.
        spinners_.try_emplace(waitor, SpinnerSeen{engine::Retained<ZKWaitor>(waitor), now});
    }
    // Measured from the first sighting, as try_emplace leaves a known entry alone. Time spent
    // waiting over several requests counts together while the same spinner stays up.
    for (const auto& [waitor, seen] : spinners_) {
        if (now - seen.since > kRequestTimeout + kSpinnerSlack) {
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

// Returns the first broken rule, or an empty text. The rules on position, visibility and the stack
// hold for a navigator at rest, so they are tested only after the slide is over.
std::string Monkey::checkNavigator() {
    ZKMain* main = navigator();
    if (main == nullptr || driver_->scene() != main) return "the scene on display is not the navigator";
    ZKLayer* current = main->getCurLayer();
    if (current == nullptr) return "the navigator shows no screen";
    const int id = static_cast<int>(current->getZKID());
    std::vector<int> others;
    for (engine::Node* child : main->getChildren()) {
        if (auto* layer = dynamic_cast<ZKLayer*>(child); layer && layer != current)
            others.push_back(static_cast<int>(layer->getZKID()));
    }
    const double now = driver_->elapsed();
    if (main->isTransitioning() || !others.empty()) {
        // The clock starts at the first unsettled check and is not restarted while the navigator
        // stays so: first seen at 10.0 s, it passes at 12.0 s and is reported at 12.1 s.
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
    // Counts a screen once it has come to rest as the current one, not while it slides.
    report_.screensReached.insert(id);
    if (current->getParent() != main) return format("screen %d is the current one but not in the scene", id);
    if (!current->isVisible()) return format("screen %d is the current one but hidden", id);
    // The first screen of the app, the splash, is shown without the load hook.
    if (!current->isActive() && current->getZKID() != ZKID_SPLASH)
        return format("screen %d is on display but was never loaded or was unloaded", id);
    // A slide moves screens, so one at rest must have ended exactly at the origin.
    const engine::Vec2 at = current->getPosition();
    if (at.x != 0 || at.y != 0) return format("screen %d is on display at (%.0f, %.0f)", id, at.x, at.y);
    // The stack holds the screens under the current one. They stay alive there for the way back,
    // but must be out of the scene and inactive.
    const auto& stack = main->getLayerStack();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        ZKLayer* covered = stack[i].get();
        const int coveredId = static_cast<int>(covered->getZKID());
        if (covered == current) return format("screen %d is on display and also in the stack at %zu", id, i);
        if (covered->getParent() != nullptr)
            return format("covered screen %d (stack place %zu) is still in the scene", coveredId, i);
        if (covered->isActive())
            return format("covered screen %d (stack place %zu) is still active", coveredId, i);
        // Comparing with the earlier places is enough to find a pair: place 2 is compared with 0
        // and 1.
        for (std::size_t j = 0; j < i; ++j) {
            if (stack[j].get() == covered) return format("screen %d is in the stack twice", coveredId);
        }
    }
    return "";
}

}  // namespace tolvar::monkey
