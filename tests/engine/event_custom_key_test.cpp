/*
 * Checks events that are addressed by name, key presses and typed text. Custom events are
 * delivered while dispatch is running, so those tests look at the log straight after the call.
 * Keys and text go through the runner and wait in its queue, so those tests call step first.
 * Callbacks record what they hear, and a good part of the tests change the set of listeners while
 * an event is on its way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Runner.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class CustomAndKeyEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runner::shared().reset();
        scene = Scene::create({1080, 1920});
        Runner::shared().runWithScene(scene);
    }
    void TearDown() override { Runner::shared().reset(); }

    EventDispatcher& dispatcher = EventDispatcher::shared();
    Scene* scene = nullptr;
    Log log;
};

TEST_F(CustomAndKeyEventTest, NamedEventsReachTheirListenersInOrderWithThePayload) {
    dispatcher.addCustomListener("answer",
                                 [&](CustomEvent* e) { log.push_back("first " + e->getValue().asString()); });
    dispatcher.addCustomListener("other", [&](CustomEvent*) { log.push_back("other"); });
    dispatcher.addCustomListener(
        "answer", [&](CustomEvent* e) { log.push_back("second " + e->getValue().asString()); });
    dispatcher.dispatchCustom("answer", Value("ok"));
    EXPECT_EQ(log, (Log{"first ok", "second ok"}));

    // A pointer travels as user data and a Value as the event's value. The listener gets the same
    // address back, so the caller has to keep the target alive during the dispatch.
    int payload = 42;
    int* received = nullptr;
    dispatcher.addCustomListener("pointer",
                                 [&](CustomEvent* e) { received = static_cast<int*>(e->getUserData()); });
    dispatcher.dispatchCustom("pointer", &payload);
    EXPECT_EQ(received, &payload);
}

TEST_F(CustomAndKeyEventTest, StoppingPropagationKeepsLaterListenersOut) {
    struct Case {
        const char* name;
        int stopper;  // index of the listener that stops the event, -1 for none
        Log expected;
    };
    const Case cases[] = {
        {"nobody stops", -1, {"0", "1", "2"}},
        {"the first stops", 0, {"0"}},
        {"the middle stops", 1, {"0", "1"}},
        {"the last stops", 2, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        // Listeners from the previous case would otherwise still answer to "e" and add their own
        // entries.
        dispatcher.removeAllListeners();
        log.clear();
        for (int i = 0; i < 3; ++i) {
            // i and stopper are captured by value, because the callback runs after the loop
            // variable has gone.
            dispatcher.addCustomListener("e", [&, i, stopper = c.stopper](CustomEvent* e) {
                log.push_back(std::to_string(i));
                if (i == stopper) e->stopPropagation();
            });
        }
        dispatcher.dispatchCustom("e");
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// The listener gets the very object that was dispatched, which is why the cast down to Answer
// works; a CustomEvent copy would have lost body. Nothing checks the cast, so the event name has
// to settle the type.
TEST_F(CustomAndKeyEventTest, DerivedEventsCarryTheirOwnFields) {
    struct Answer : CustomEvent {
        explicit Answer(const std::string& name) : CustomEvent(name) {}
        const char* body = nullptr;
    };
    const char* seen = nullptr;
    dispatcher.addCustomListener("/user/login.bl",
                                 [&](CustomEvent* e) { seen = static_cast<Answer*>(e)->body; });
    Answer answer("/user/login.bl");
    answer.body = "{}";
    dispatcher.dispatch(answer);
    EXPECT_STREQ(seen, "{}");
}

TEST_F(CustomAndKeyEventTest, ListenersChangedDuringACustomDispatch) {
    // Captured by reference and still null when the first listener is registered; it is filled in
    // before anything is dispatched.
    CustomEventListener* second = nullptr;
    CustomEventListener* first = dispatcher.addCustomListener("e", [&](CustomEvent*) {
        log.push_back("first");
        dispatcher.removeListener(second);
        dispatcher.addCustomListener("e", [&](CustomEvent*) { log.push_back("added"); });
    });
    second = dispatcher.addCustomListener("e", [&](CustomEvent*) { log.push_back("second"); });
    dispatcher.dispatchCustom("e");
    // "second" was removed before its turn came, and "added" was registered too late for the
    // dispatch already under way.
    EXPECT_EQ(log, (Log{"first"}));
    // The first listener goes before the next dispatch, or it would run again with a pointer to
    // the removed second one and add yet another listener.
    dispatcher.removeListener(first);
    dispatcher.dispatchCustom("e");
    EXPECT_EQ(log, (Log{"first", "added"}));
}

TEST_F(CustomAndKeyEventTest, ListenerRemovingItselfAndDispatchingAgainHearsOnlyTheFirst) {
    CustomEventListener* self = nullptr;
    int heard = 0;
    self = dispatcher.addCustomListener("e", [&](CustomEvent*) {
        ++heard;
        // Removal comes before the nested dispatch, otherwise the listener would call itself
        // without end. Its callback keeps running after the removal and still uses what it
        // captured.
        dispatcher.removeListener(self);
        dispatcher.dispatchCustom("e");
    });
    dispatcher.addCustomListener("e", [&](CustomEvent*) { log.push_back("other"); });
    dispatcher.dispatchCustom("e");
    EXPECT_EQ(heard, 1);
    // The nested dispatch and then the outer one both reach the other listener.
    EXPECT_EQ(log, (Log{"other", "other"}));
}

TEST_F(CustomAndKeyEventTest, RemovingByNameLeavesOtherNames) {
    dispatcher.addCustomListener("a", [&](CustomEvent*) { log.push_back("a"); });
    dispatcher.addCustomListener("b", [&](CustomEvent*) { log.push_back("b"); });
    dispatcher.removeCustomListeners("a");
    dispatcher.dispatchCustom("a");
    dispatcher.dispatchCustom("b");
    EXPECT_EQ(log, (Log{"b"}));
}

TEST_F(CustomAndKeyEventTest, KeysReachKeyListenersInPriorityOrder) {
    Node* bar = Node::create();
    scene->addChild(bar, 1);
    KeyListener* onBar = KeyListener::create();
    onBar->onKeyReleased = [&](KeyCode code, KeyEvent*) {
        log.push_back(code == KeyCode::Back ? "bar:back up" : "bar:other up");
    };
    onBar->onKeyPressed = [&](KeyCode, KeyEvent*) { log.push_back("bar:down"); };
    dispatcher.addListenerForNode(onBar, bar);
    KeyListener* late = KeyListener::create();
    late->onKeyReleased = [&](KeyCode, KeyEvent*) { log.push_back("late:up"); };
    // Node listeners come before positive priorities and after negative ones, so bar is asked
    // before this one.
    dispatcher.addListenerWithPriority(late, 5);

    Runner::shared().keyPressed(KeyCode::Back);
    Runner::shared().keyReleased(KeyCode::Back);
    Runner::shared().keyReleased(KeyCode::Menu);
    EXPECT_TRUE(log.empty()) << "keys wait for the next frame";
    Runner::shared().step(0.016f);
    // The keys are handled in the order they arrived, and a key goes to both listeners before the
    // next one starts. The press shows up once because the second listener has no onKeyPressed.
    EXPECT_EQ(log, (Log{"bar:down", "bar:back up", "late:up", "bar:other up", "late:up"}));

    log.clear();
    // A listener tied to a hidden node is passed over, while one with a fixed priority has no node
    // and still hears the key.
    bar->setVisible(false);
    Runner::shared().keyReleased(KeyCode::Back);
    Runner::shared().step(0.016f);
    EXPECT_EQ(log, (Log{"late:up"}));

    log.clear();
    bar->setVisible(true);
    KeyListener* first = KeyListener::create();
    first->onKeyReleased = [&](KeyCode, KeyEvent* e) {
        log.push_back("first:up");
        // Priority -1 runs before bar, so stopping here silences both the node listener and the
        // late one.
        e->stopPropagation();
    };
    dispatcher.addListenerWithPriority(first, -1);
    Runner::shared().keyReleased(KeyCode::Back);
    Runner::shared().step(0.016f);
    EXPECT_EQ(log, (Log{"first:up"}));
}

TEST_F(CustomAndKeyEventTest, TypedTextArrivesAsACustomEvent) {
    // Typed text has no listener type of its own: it arrives as a custom event under a fixed name,
    // with the text as its value.
    dispatcher.addCustomListener(InputQueue::kTextEventName,
                                 [&](CustomEvent* e) { log.push_back(e->getValue().asString()); });
    Runner::shared().textEntered("13800138000");
    Runner::shared().step(0.016f);
    EXPECT_EQ(log, (Log{"13800138000"}));
}

}  // namespace
}  // namespace engine
