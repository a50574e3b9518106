/*
 * Runs an app on the engine's shared runner and lets a test act on it: boot it, press on its
 * texts, answer its requests, read its screen. Input goes in through touch() or a runner call, and
 * pumpFrames() then moves the app on, so an action has mostly played out by the time its method
 * returns. The engine's runner, files, settings, HTTP client and scheduler are process-wide, so
 * the constructor points them at this run and the destructor waits for leftover work before
 * resetting the runner. Text lookups share findVisibleLabel(), which also supplies the reason used
 * in failure messages. Most actions report through an Outcome.
 */
#include "host/driver/AppDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/Runner.h"
#include "engine/base/AssetPaths.h"
#include "engine/base/Retained.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InProcessTransport.h"
#include "engine/render/RenderSurface.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/BackgroundWork.h"
#include "engine/time/Scheduler.h"
#include "host/driver/SceneSearch.h"
#include "host/driver/TempFolder.h"

namespace testing_support {
namespace {

constexpr float kDesignWidth = 1080;

// Rounds to whole units for messages: (269.6, 480.2) reads "(270, 480)". snprintf cuts off
// whatever would not fit the buffer.
std::string formatPoint(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// A listener without a node has nothing on screen to describe, so its priority number identifies
// it instead.
std::string describeListener(const engine::EventListener& listener) {
    if (const engine::Node* node = listener.getNode()) return describeNode(*node);
    return "a listener of fixed priority " + std::to_string(listener.getFixedPriority());
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// The parameter is moved from in the initializer, so the body must read settings_ and not
// settings.
AppDriver::AppDriver(DriverSettings settings) : settings_(std::move(settings)) {
    engine::Runner& runner = engine::Runner::shared();
    runner.reset();
    runner.setWindowSize(settings_.windowSize);
    if (!settings_.assetRoot.empty()) {
        // Saved before it is replaced, because the destructor puts it back. Both places test the
        // same setting, so an untouched root is not overwritten with an empty string.
        previousAssetRoot_ = engine::assetRoot();
        engine::setAssetRoot(settings_.assetRoot);
    }
    // The temp folder is a member, so it outlives the destructor's body, where background work
    // that may still write to it is waited for.
    if (settings_.dataFolder.empty()) {
        tempFolder_ = std::make_unique<TempFolder>();
        dataFolder_ = tempFolder_->path().string();
    } else {
        dataFolder_ = settings_.dataFolder;
    }
    engine::Files::shared().setWritablePath(dataFolder_);
    // The path is read back from Files, which has just been given the folder. The file name is
    // appended with no separator, so writablePath() has to end with one.
    engine::SettingsStore::shared().setFilePath(engine::Files::shared().writablePath() +
                                                engine::SettingsStore::kFileName);
    if (settings_.inProcessNetwork) {
        // The driver keeps its own share of the transport so that requests(), answer() and fail()
        // reach the same object the client sends through.
        network_ = std::make_shared<engine::InProcessTransport>();
        engine::HttpClient::shared().setTransport(network_);
    }
}

AppDriver::~AppDriver() {
    // Runs first because finish() reads the pending requests from network_, which is released
    // further down. A test that called finish() itself has already had the result, so nothing is
    // reported twice.
    if (!finished_) {
        const Outcome end = finish();
        if (!end) {
            if (settings_.reportProblem) {
                settings_.reportProblem(end.message());
            } else {
                std::fprintf(stderr, "%s\n", end.message().c_str());
            }
        }
    }
    // Work of this run finishes here; the runner's reset drops its results.
    resumeBackgroundWork();
    // Resuming comes before this wait: work held by holdBackgroundWork() would otherwise stay
    // unstarted when the driver ends.
    engine::BackgroundWork::shared().waitUntilSettled();
    engine::Runner::shared().reset();
    ownScreen_.reset();
    if (network_) {
        // Requests of this run must not reach the next one: a new transport, and the completions the
        // old one hands back on its way out are dropped with the main-thread queue.
        engine::HttpClient::shared().setTransport(std::make_shared<engine::InProcessTransport>());
        network_.reset();
        engine::Scheduler::shared().reset();
    }
    if (!settings_.assetRoot.empty()) engine::setAssetRoot(previousAssetRoot_);
}

// Ownership of the delegate passes to the runner. A launch that succeeds but leaves no running
// scene still counts as a failure, since the other actions need a scene to search or draw.
Outcome AppDriver::boot(std::unique_ptr<engine::AppDelegate> delegate) {
    if (!delegate) return Outcome::failure("boot: no app delegate");
    engine::Runner& runner = engine::Runner::shared();
    runner.setDelegate(std::move(delegate));
    if (!runner.launch()) return Outcome::failure("boot: the app did not finish launching");
    if (runner.getRunningScene() == nullptr) return Outcome::failure("boot: the app shows no scene");
    return Outcome::success();
}

Outcome AppDriver::show(engine::Scene* scene) {
    if (scene == nullptr) return Outcome::failure("show: no scene");
    engine::Runner::shared().runWithScene(scene);
    return Outcome::success();
}

engine::Scene* AppDriver::scene() const {
    return engine::Runner::shared().getRunningScene();
}

// With an interval of 1/60 s, 0.5 s gives 30 frames, while 0.005 s is 0.3 of a frame and rounds to
// none at all.
void AppDriver::pump(double seconds) {
    const double interval = engine::Runner::shared().getAnimationInterval();
    pumpFrames(static_cast<int>(std::llround(seconds / interval)));
}

void AppDriver::pumpFrames(int frames) {
    FramePump& pump = settings_.pump != nullptr ? *settings_.pump : runnerPump_;
    const double interval = engine::Runner::shared().getAnimationInterval();
    // The end request is checked before each frame, so the frame in which the app asks to end is
    // the last one run, and elapsed_ counts only frames that ran.
    for (int i = 0; i < frames && !engine::Runner::shared().isEnding(); ++i) {
        engine::BackgroundWork::shared().waitUntilSettled();
        pump.frame(static_cast<float>(interval));
        // Adds the nominal interval and not measured time, so the total is the same however long
        // the frames really take.
        elapsed_ += interval;
    }
}

void AppDriver::holdBackgroundWork() {
    engine::BackgroundWork::shared().pause();
}

void AppDriver::resumeBackgroundWork() {
    engine::BackgroundWork::shared().resume();
}

void AppDriver::touch(engine::TouchPhase phase, int id, engine::Vec2 point) {
    engine::Runner& runner = engine::Runner::shared();
    // The runner takes window pixels, y down.
    const float x = point.x;
    // Scene points have y up, so the height is flipped: in a window 960 high, y = 200 becomes 760.
    const float y = settings_.windowSize.height - point.y;
    switch (phase) {
        case engine::TouchPhase::Began:
            runner.touchBegan(id, x, y);
            break;
        case engine::TouchPhase::Moved:
            runner.touchMoved(id, x, y);
            break;
        case engine::TouchPhase::Ended:
            runner.touchEnded(id, x, y);
            break;
        case engine::TouchPhase::Cancelled:
            runner.touchCancelled(id, x, y);
            break;
    }
}

// Returns null with the reason in `why`; on success `why` is left as it was.
engine::Label* AppDriver::findVisibleLabel(const std::string& text, std::string& why) const {
    engine::Scene* running = scene();
    if (running == nullptr) {
        why = "no scene is running";
        return nullptr;
    }
    const std::vector<engine::Label*> labels = labelsShowing(*running, text);
    // Labels come in draw order, so walking backwards meets the topmost one first. A hidden label
    // on top does not stop a visible one beneath it from being found.
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        if (whyNotVisible(**it, settings_.windowSize).empty()) return *it;
    }
    if (labels.empty()) {
        why = "no label shows " + quoted(text);
    } else {
        // With several labels showing the text and none visible, the reason given is that of the
        // last one drawn.
        why = "the label " + quoted(text) + " is " + whyNotVisible(*labels.back(), settings_.windowSize);
    }
    return nullptr;
}

Outcome AppDriver::tapText(const std::string& text) {
    std::string why;
    engine::Label* label = findVisibleLabel(text, why);
    if (label == nullptr) return Outcome::failure("tap " + quoted(text) + ": " + why);
    return tapLabel(*label);
}

Outcome AppDriver::tapLabel(engine::Label& label) {
    // The label may go away during the frames of the tap.
    const engine::Retained<engine::Label> target(&label);
    // Measured once before the press, so the lift lands on the same point even if the label moves
    // or changes during the frame between.
    const engine::Rect rect = worldRect(label);
    const engine::Vec2 centre{rect.midX(), rect.midY()};
    // Each press takes a fresh id, so touchOwners() is asked about this touch and not an earlier
    // one.
    const int id = nextTouchId_++;
    touch(engine::TouchPhase::Began, id, centre);
    pumpFrames(1);
    // Asked while the finger is still down, after a frame in which the press could be handled.
    const std::vector<engine::EventListener*> owners = engine::EventDispatcher::shared().touchOwners(id);
    // A touch that no listener took counts as reaching the label: nothing covers it, though
    // nothing reacted to it either. Otherwise one owner on the label's node or an ancestor is
    // enough.
    bool reached = owners.empty();
    for (const engine::EventListener* owner : owners)
        reached = reached || isSelfOrAncestor(owner->getNode(), target.get());
    if (!reached) {
        // Described before the cancel and its frame, which may destroy the listener or its node.
        const std::string cover = describeListener(*owners.front());
        // Cancelled and not ended, so the covering listener does not see a completed tap on
        // itself.
        touch(engine::TouchPhase::Cancelled, id, centre);
        pumpFrames(1);
        return Outcome::failure("tap " + quoted(label.getString()) + " at " + formatPoint(centre) +
                                ": covered by " + cover);
    }
    touch(engine::TouchPhase::Ended, id, centre);
    pumpFrames(1);
    return Outcome::success();
}

// Unlike tapText(), this does not look at who took the touch, so success means only that the press
// and lift were sent.
Outcome AppDriver::tap(engine::Vec2 point) {
    const engine::Size& window = settings_.windowSize;
    if (!engine::Rect(0, 0, window.width, window.height).contains(point))
        return Outcome::failure("tap at " + formatPoint(point) + ": outside the window");
    const int id = nextTouchId_++;
    touch(engine::TouchPhase::Began, id, point);
    pumpFrames(1);
    touch(engine::TouchPhase::Ended, id, point);
    pumpFrames(1);
    return Outcome::success();
}

Outcome AppDriver::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    return drag(std::vector<engine::Vec2>{from, to}, seconds);
}

Outcome AppDriver::drag(const std::vector<engine::Vec2>& path, double seconds) {
    if (path.size() < 2) return Outcome::failure("drag: a path needs two points or more");
    const engine::Size& window = settings_.windowSize;
    // Only the press must land on the window; the finger may then slide off its edge.
    if (!engine::Rect(0, 0, window.width, window.height).contains(path.front()))
        return Outcome::failure("drag from " + formatPoint(path.front()) + ": outside the window");
    // Total length of the path, used to split the frames among its legs in proportion.
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += path[i].distance(path[i - 1]);
    const double interval = engine::Runner::shared().getAnimationInterval();
    // At least one frame, so zero seconds still gives a move. The press and the lift each add a
    // frame on top of these.
    const int frames = std::max(1, static_cast<int>(std::llround(seconds / interval)));
    const int id = nextTouchId_++;
    touch(engine::TouchPhase::Began, id, path.front());
    pumpFrames(1);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 from = path[i - 1];
        const engine::Vec2 to = path[i];
        // Each leg gets its share of the frames by its length, and at least the frame that reaches its end.
        const float share =
            total > 0 ? from.distance(to) / total : 1.0f / static_cast<float>(path.size() - 1);
        // For legs of 300 and 100 over 60 frames, the shares 0.75 and 0.25 give 45 and 15 steps.
        // If all points coincide, the total is 0 and the legs share the frames equally instead of
        // dividing by zero. Because each leg gets at least one step, a path of five legs in 2
        // frames takes 5, longer than asked.
        const int steps = std::max(1, static_cast<int>(std::lround(share * static_cast<float>(frames))));
        for (int step = 1; step <= steps; ++step) {
            // Counting from 1 skips the leg's start, where the finger already is, and makes the
            // last step's part 1, which is the leg's end.
            const float part = static_cast<float>(step) / static_cast<float>(steps);
            touch(engine::TouchPhase::Moved, id, from + (to - from) * part);
            pumpFrames(1);
        }
    }
    touch(engine::TouchPhase::Ended, id, path.back());
    pumpFrames(1);
    return Outcome::success();
}

engine::Vec2 AppDriver::designPoint(float x, float y) const {
    // One scale, taken from the width, serves both axes. In a 540 x 960 window it is 0.5, so
    // design point (100, 200) becomes (50, 860).
    const float scale = settings_.windowSize.width / kDesignWidth;
    return {x * scale, settings_.windowSize.height - y * scale};
}

Outcome AppDriver::typeText(const std::string& text) {
    if (!settings_.typeText) return Outcome::failure("type: this run has no text-entry dialog to type into");
    Outcome typed = settings_.typeText(text);
    // A failed entry runs no frame, so the app stays as it was when typing was tried.
    if (typed) pumpFrames(1);
    return typed;
}

void AppDriver::pressBack() {
    engine::Runner::shared().keyPressed(engine::KeyCode::Back);
    // The frame between press and release lets the app see them on separate frames.
    pumpFrames(1);
    engine::Runner::shared().keyReleased(engine::KeyCode::Back);
    pumpFrames(1);
}

void AppDriver::background() {
    engine::Runner::shared().enterBackground();
    pumpFrames(1);
}

void AppDriver::foreground() {
    engine::Runner::shared().enterForeground();
    pumpFrames(1);
}

// Labels that share a text each add an entry; with no running scene the list is empty.
std::vector<std::string> AppDriver::visibleTexts() const {
    std::vector<std::string> texts;
    if (engine::Scene* running = scene()) {
        for (const engine::Label* label : visibleLabels(*running, settings_.windowSize))
            texts.push_back(label->getString());
    }
    return texts;
}

bool AppDriver::hasText(const std::string& text) const {
    std::string why;
    return findVisibleLabel(text, why) != nullptr;
}

Outcome AppDriver::expectText(const std::string& text) const {
    std::string why;
    if (findVisibleLabel(text, why) != nullptr) return Outcome::success();
    // Each text is quoted, so a visible label with an empty text still adds "" to the list, and
    // "nothing" appears only when no label is visible.
    std::string shown;
    for (const std::string& t : visibleTexts())
        shown += (shown.empty() ? "" : ", ") + quoted(t);
    return Outcome::failure("expect " + quoted(text) + ": " + why +
                            "; visible: " + (shown.empty() ? "nothing" : shown));
}

// Builds a new list from the transport on each call, so a list taken earlier does not follow later
// answers. On the real network it is empty, and finish() then has nothing to report.
std::vector<SentRequest> AppDriver::requests() const {
    std::vector<SentRequest> list;
    if (!network_) return list;
    for (const engine::InProcessTransport::Sent& sent : network_->pending())
        list.push_back(parseSentRequest(sent.url, sent.tag));
    return list;
}

// Pumps no frame, so a test can answer several requests before letting the app run on.
Outcome AppDriver::answer(const std::string& urlPart, int status, std::string body) {
    if (!network_) return Outcome::failure("answer: the app uses the real network");
    if (!network_->answer(urlPart, status, std::move(body)))
        return Outcome::failure("answer: no pending request contains " + quoted(urlPart));
    return Outcome::success();
}

Outcome AppDriver::answer(std::size_t index, int status, std::string body) {
    if (!network_) return Outcome::failure("answer: the app uses the real network");
    if (!network_->answer(index, status, std::move(body)))
        return Outcome::failure("answer: there is no pending request number " + std::to_string(index));
    return Outcome::success();
}

Outcome AppDriver::fail(const std::string& urlPart, std::string error) {
    if (!network_) return Outcome::failure("fail: the app uses the real network");
    if (!network_->fail(urlPart, std::move(error)))
        return Outcome::failure("fail: no pending request contains " + quoted(urlPart));
    return Outcome::success();
}

engine::RenderSurface* AppDriver::screen() {
    if (settings_.screen != nullptr) return settings_.screen;
    // Created once and reused until the driver ends. If creation yields null, the callers report
    // it or return an empty image, and the next call tries again.
    if (!ownScreen_) ownScreen_ = engine::RenderSurface::createHeadless(settings_.windowSize);
    return ownScreen_.get();
}

engine::FrameImage AppDriver::capture() {
    engine::Scene* running = scene();
    engine::RenderSurface* surface = screen();
    if (running == nullptr || surface == nullptr) return {};
    // Holds the scene for as long as the surface is drawing it.
    const engine::Retained<engine::Scene> shown(running);
    surface->present(*shown);
    return surface->readFrame();
}

Outcome AppDriver::screenshot(const std::string& path) {
    engine::Scene* running = scene();
    if (running == nullptr) return Outcome::failure("screenshot: no scene is running");
    engine::RenderSurface* surface = screen();
    if (surface == nullptr) return Outcome::failure("screenshot: the scene cannot be drawn");
    const engine::Retained<engine::Scene> shown(running);
    surface->present(*shown);
    // Saved by the surface itself, which need not copy the frame first.
    if (!surface->saveScreenshot(path)) return Outcome::failure("screenshot: cannot write " + path);
    return Outcome::success();
}

Outcome AppDriver::finish() {
    if (finished_) return Outcome::success();
    // Set before the check, so a failure is given once: later calls, and the destructor, see
    // success even if requests are still pending.
    finished_ = true;
    std::string unanswered;
    for (const SentRequest& request : requests())
        unanswered += "\n  " + request.url;
    if (unanswered.empty()) return Outcome::success();
    return Outcome::failure("requests left unanswered:" + unanswered);
}

}  // namespace testing_support
