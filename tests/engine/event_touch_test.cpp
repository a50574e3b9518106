/*
 * Checks which listeners receive a touch, in what order, and what happens when listeners or nodes
 * change while it is being delivered. makeTarget builds a rectangle that takes touches inside it
 * and logs its phases; the tests lay out several of them, send taps through the runner and compare
 * the log. Touches wait in the runner until step delivers them. A listener that returns true from
 * began owns that touch id and hears its later phases, and if it swallows, listeners further down
 * never see the touch. Drawing order decides who is asked first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Runner.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A rectangle that takes the touches inside it and writes what it gets to a shared log.
struct Target {
    // Neither pointer owns anything, so a test that needs one after its node or listener is
    // removed has to retain it.
    Node* node;
    TouchListener* listener;
};

Target makeTarget(Node* parent, const std::string& name, Rect rect, int z, bool swallow, Log& log) {
    Node* node = Node::create();
    node->setPosition(rect.origin);
    node->setContentSize(rect.size);
    node->setName(name);
    // Without a parent the node is in no scene, yet its listener is still registered below.
    if (parent != nullptr) parent->addChild(node, z);
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(swallow);
    // name is copied because the callback outlives this call, while log is held by reference and
    // has to outlive the listener.
    listener->onTouchBegan = [node, name, &log](Touch* touch, TouchEvent*) {
        // The point is converted into the node's own space, so the test also works for a child
        // whose parent has been moved.
        const Vec2 local = node->convertToNodeSpace(touch->getLocation());
        const Size size = node->getContentSize();
        const bool inside = Rect(0, 0, size.width, size.height).contains(local);
        if (inside) log.push_back(name + ":began");
        // The answer decides the rest of the touch: false means no moved, ended or cancelled for
        // this listener, and swallowing does not apply.
        return inside;
    };
    listener->onTouchMoved = [name, &log](Touch*, TouchEvent*) { log.push_back(name + ":moved"); };
    listener->onTouchEnded = [name, &log](Touch*, TouchEvent*) { log.push_back(name + ":ended"); };
    listener->onTouchCancelled = [name, &log](Touch*, TouchEvent*) { log.push_back(name + ":cancelled"); };
    EventDispatcher::shared().addListenerForNode(listener, node);
    return {node, listener};
}

class TouchDispatchTest : public ::testing::Test {
  protected:
    // Begins with a reset, so the table tests can call it again to get an empty scene for their
    // next case.
    void SetUp() override {
        Runner::shared().reset();
        // With the window as large as the scene, tap can turn a scene point into a pixel with 1000
        // - y.
        Runner::shared().setWindowSize({1000, 1000});
        scene = Scene::create({1000, 1000});
        Runner::shared().runWithScene(scene);
    }
    void TearDown() override { Runner::shared().reset(); }

    // A tap at a scene point (y up).
    void tap(Vec2 p, int id = 1) {
        // Pixel y runs downwards, so it is flipped here and the runner flips it back. The three
        // phases are queued and delivered in one step.
        Runner::shared().touchBegan(id, p.x, 1000 - p.y);
        Runner::shared().touchMoved(id, p.x + 1, 1000 - p.y);
        Runner::shared().touchEnded(id, p.x + 1, 1000 - p.y);
        Runner::shared().step(0.016f);
    }

    Scene* scene = nullptr;
    Log log;
};

TEST_F(TouchDispatchTest, TopmostNodeIsAskedFirstAndSwallowingStopsTheRest) {
    struct Case {
        const char* name;
        std::function<void(Scene*, Log&)> build;
        Log expected;
    };
    // The tap at (150, 150) lies inside both rectangles, so where they overlap the order alone
    // decides who gets it.
    const Rect big(0, 0, 400, 400);
    const Rect small(100, 100, 100, 100);
    const Case cases[] = {
        {"higher z wins, swallowing",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", big, 0, true, l);
             makeTarget(s, "high", small, 1, true, l);
         },
         {"high:began", "high:moved", "high:ended"}},
        {"higher z added first still wins",
         [&](Scene* s, Log& l) {
             // The same as the case before with the order of adding reversed, which shows that z
             // decides and not the time of registration.
             makeTarget(s, "high", small, 1, true, l);
             makeTarget(s, "low", big, 0, true, l);
         },
         {"high:began", "high:moved", "high:ended"}},
        {"same z: the later sibling is on top",
         [&](Scene* s, Log& l) {
             makeTarget(s, "first", big, 0, true, l);
             makeTarget(s, "second", small, 0, true, l);
         },
         {"second:began", "second:moved", "second:ended"}},
        {"not swallowing lets the lower one take it too",
         [&](Scene* s, Log& l) {
             // Both listeners take the touch, and a phase reaches both of them before the next
             // begins, so the log alternates. Only the upper one's swallow flag matters here.
             makeTarget(s, "low", big, 0, true, l);
             makeTarget(s, "high", small, 1, false, l);
         },
         {"high:began", "low:began", "high:moved", "low:moved", "high:ended", "low:ended"}},
        {"a refused touch goes on down",
         [&](Scene* s, Log& l) {
             // The upper rectangle covers 300 to 350 and misses the tap. It swallows touches, but
             // that has no effect on one it refused.
             makeTarget(s, "low", big, 0, true, l);
             makeTarget(s, "high", Rect(300, 300, 50, 50), 1, true, l);
         },
         {"low:began", "low:moved", "low:ended"}},
        {"a child is drawn over its parent",
         [&](Scene* s, Log& l) {
             Node* parent = makeTarget(s, "parent", big, 0, true, l).node;
             makeTarget(parent, "child", Rect(0, 0, 400, 400), 0, true, l);
         },
         {"child:began", "child:moved", "child:ended"}},
        {"a child with negative z is drawn under its parent",
         [&](Scene* s, Log& l) {
             // A negative z places the child beneath its own parent, which then swallows the
             // touch. With z 0 in the case above, the child came first.
             Node* parent = makeTarget(s, "parent", big, 0, true, l).node;
             makeTarget(parent, "child", Rect(0, 0, 400, 400), -1, true, l);
         },
         {"parent:began", "parent:moved", "parent:ended"}},
        {"a deep child under a high parent beats a low sibling tree",
         [&](Scene* s, Log& l) {
             // z is compared among siblings, not across the whole tree. The leaf with z 100 sits
             // under a parent with z 0, so it loses to the leaf with z -100 whose parent has z 1.
             Node* low = Node::create();
             s->addChild(low, 0);
             makeTarget(low, "lowLeaf", big, 100, true, l);
             Node* high = Node::create();
             s->addChild(high, 1);
             makeTarget(high, "highLeaf", big, -100, true, l);
         },
         {"highLeaf:began", "highLeaf:moved", "highLeaf:ended"}},
        {"a hidden node hears nothing",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", big, 0, true, l);
             makeTarget(s, "high", small, 1, true, l).node->setVisible(false);
         },
         {"low:began", "low:moved", "low:ended"}},
        {"a node under a hidden parent hears nothing",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", big, 0, true, l);
             // Visibility is inherited: the target itself is visible but its parent is not, which
             // is enough to leave it out.
             Node* hidden = Node::create();
             hidden->setVisible(false);
             s->addChild(hidden, 1);
             makeTarget(hidden, "high", small, 0, true, l);
         },
         {"low:began", "low:moved", "low:ended"}},
        {"a hidden node may opt in",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", big, 0, true, l);
             Target catcher = makeTarget(s, "catcher", big, 1, true, l);
             catcher.node->setVisible(false);
             // Opting in lifts just the visibility rule; the node keeps its place in the order and
             // swallows as usual.
             catcher.listener->setHearsWhileHidden(true);
         },
         {"catcher:began", "catcher:moved", "catcher:ended"}},
        {"a node outside the running scene hears nothing",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", big, 0, true, l);
             Target loose = makeTarget(nullptr, "loose", big, 0, true, l);
             // This reference is handed back by the autorelease below, which takes effect when a
             // frame drains the pool. Input is handled earlier in the frame, so the node still
             // exists while the tap is delivered.
             loose.node->retain();
             s->addChild(loose.node, 5);
             s->removeChild(loose.node, false);
             loose.node->autorelease();
         },
         {"low:began", "low:moved", "low:ended"}},
        {"a disabled listener hears nothing",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", big, 0, true, l);
             makeTarget(s, "high", small, 1, true, l).listener->setEnabled(false);
         },
         {"low:began", "low:moved", "low:ended"}},
    };
    for (const Case& c : cases) {
        // Starts the case with a new scene and no listeners; the build function must therefore use
        // the scene member as it is after this call.
        SetUp();
        log.clear();
        c.build(scene, log);
        tap({150, 150});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(TouchDispatchTest, FixedPrioritiesSurroundNodeListeners) {
    Log order;
    // The callbacks return false, so nobody takes the touch and it passes down the whole line.
    // That makes one tap enough to reveal the full order.
    const auto addFixed = [&](const std::string& name, int priority) {
        TouchListener* l = TouchListener::create();
        l->onTouchBegan = [&order, name](Touch*, TouchEvent*) {
            order.push_back(name);
            return false;
        };
        EventDispatcher::shared().addListenerWithPriority(l, priority);
    };
    addFixed("+2", 2);
    addFixed("-1", -1);
    addFixed("+1", 1);
    addFixed("-5", -5);
    // Shares priority 1 with an earlier listener and has to follow it, so equal priorities keep
    // the order of registration.
    addFixed("+1 later", 1);
    Target onNode = makeTarget(scene, "node", Rect(0, 0, 1000, 1000), 0, false, log);
    // Replaces the callback of a listener that is already registered. The node's listener stands
    // between -1 and +1, as if its priority were 0.
    onNode.listener->onTouchBegan = [&order](Touch*, TouchEvent*) {
        order.push_back("node");
        return false;
    };
    tap({10, 10});
    EXPECT_EQ(order, (Log{"-5", "-1", "node", "+1", "+1 later", "+2"}));
}

// 0 is where node listeners stand, so a fixed listener may not use it: the call leaves it
// unregistered.
TEST_F(TouchDispatchTest, FixedPriorityZeroIsRefused) {
    TouchListener* l = TouchListener::create();
    EventDispatcher::shared().addListenerWithPriority(l, 0);
    EXPECT_FALSE(l->isRegistered());
}

TEST_F(TouchDispatchTest, TouchCarriesSceneCoordinatesAndDelta) {
    // The height is now 1280, so pixel 1200 becomes y = 80, 1180 becomes 100 and 1100 becomes 180.
    Runner::shared().setWindowSize({720, 1280});
    std::vector<Touch> seen;
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, TouchEvent*) {
        // Stores a copy, so the values of this phase stay as they were whatever happens to the
        // Touch later.
        seen.push_back(*t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, TouchEvent*) { seen.push_back(*t); };
    l->onTouchEnded = [&](Touch* t, TouchEvent*) { seen.push_back(*t); };
    EventDispatcher::shared().addListenerWithPriority(l, -1);
    Runner::shared().touchBegan(7, 100, 1200);
    Runner::shared().touchMoved(7, 130, 1180);
    Runner::shared().touchEnded(7, 135, 1100);
    Runner::shared().step(0.016f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].getId(), 7);
    EXPECT_EQ(seen[0].getLocation(), Vec2(100, 80));
    EXPECT_EQ(seen[0].getDelta(), Vec2(0, 0));
    EXPECT_EQ(seen[1].getLocation(), Vec2(130, 100));
    EXPECT_EQ(seen[1].getPreviousLocation(), Vec2(100, 80));
    // The delta is measured from the previous event, not from the start: the last one is (135,
    // 180) minus (130, 100), which gives (5, 80), while the start stays (100, 80).
    EXPECT_EQ(seen[1].getDelta(), Vec2(30, 20));
    EXPECT_EQ(seen[2].getLocation(), Vec2(135, 180));
    EXPECT_EQ(seen[2].getStartLocation(), Vec2(100, 80));
    EXPECT_EQ(seen[2].getDelta(), Vec2(5, 80));
}

TEST_F(TouchDispatchTest, TouchesAreTrackedPerId) {
    Target left = makeTarget(scene, "left", Rect(0, 0, 500, 1000), 0, true, log);
    Target right = makeTarget(scene, "right", Rect(500, 0, 500, 1000), 0, true, log);
    (void)left;
    (void)right;
    // Two fingers overlap in time. Each id stays with the target that took it, so cancelling 1
    // does not disturb 2.
    Runner::shared().touchBegan(1, 100, 500);
    Runner::shared().touchBegan(2, 900, 500);
    Runner::shared().touchMoved(2, 910, 500);
    Runner::shared().touchCancelled(1, 100, 500);
    Runner::shared().touchEnded(2, 920, 500);
    // Id 2 has already ended, so this move belongs to no touch and reaches nobody.
    Runner::shared().touchMoved(2, 930, 500);
    Runner::shared().step(0.016f);
    EXPECT_EQ(log, (Log{"left:began", "right:began", "right:moved", "left:cancelled", "right:ended"}));
}

TEST_F(TouchDispatchTest, ListenersChangedDuringDispatch) {
    struct Case {
        const char* name;
        std::function<void(Scene*, Log&)> build;
        // The first tap shows what the change does to the touch in progress and the second shows
        // what remains afterwards.
        Log expected;  // two taps
    };
    const Rect all(0, 0, 1000, 1000);
    const Case cases[] = {
        {"a listener removing itself in began gets nothing more",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", all, 0, false, l);
             Target t = makeTarget(s, "self", all, 1, false, l);
             TouchListener* listener = t.listener;
             // It returns true after removing itself, but taking the touch counts for nothing once
             // the listener is gone: moved and ended go to "low" alone.
             listener->onTouchBegan = [listener, &l](Touch*, TouchEvent*) {
                 l.push_back("self:began");
                 EventDispatcher::shared().removeListener(listener);
                 return true;
             };
         },
         {"self:began", "low:began", "low:moved", "low:ended", "low:began", "low:moved", "low:ended"}},
        {"a listener removed by a higher one hears nothing",
         [&](Scene* s, Log& l) {
             Target low = makeTarget(s, "low", all, 0, false, l);
             Target high = makeTarget(s, "high", all, 1, false, l);
             // The second tap removes the same listener again, so the callback holds a reference
             // to keep the pointer valid after the dispatcher has dropped it.
             const Retained<TouchListener> victim(low.listener);
             high.listener->onTouchBegan = [victim, &l](Touch*, TouchEvent*) {
                 l.push_back("high:began");
                 // "low" was registered when the dispatch began but has not had its turn, and it
                 // must not be called any more.
                 EventDispatcher::shared().removeListener(victim.get());
                 return true;
             };
         },
         {"high:began", "high:moved", "high:ended", "high:began", "high:moved", "high:ended"}},
        {"a listener added in began waits for the next touch",
         [&](Scene* s, Log& l) {
             Target t = makeTarget(s, "adder", all, 0, false, l);
             bool added = false;
             // added is copied into the callback because the local ends with build; mutable lets
             // the stored copy remember, between taps, that the node was made. A reference would
             // dangle.
             t.listener->onTouchBegan = [s, &l, added](Touch*, TouchEvent*) mutable {
                 l.push_back("adder:began");
                 if (!added) makeTarget(s, "new", Rect(0, 0, 1000, 1000), 1, false, l);
                 added = true;
                 return true;
             };
         },
         {"adder:began", "adder:moved", "adder:ended", "new:began", "adder:began", "new:moved", "adder:moved",
          "new:ended", "adder:ended"}},
        {"a node removed in its own began",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", all, 0, false, l);
             Target t = makeTarget(s, "gone", all, 1, true, l);
             Node* node = t.node;
             t.listener->onTouchBegan = [node, &l](Touch*, TouchEvent*) {
                 l.push_back("gone:began");
                 node->removeFromParent();
                 // Reading the name after the removal shows that the node stays alive at least
                 // until its own callback has finished.
                 l.push_back(node->getName() + " still alive");
                 return true;
             };
         },
         // It took and swallowed the first touch before it went.
         {"gone:began", "gone still alive", "low:began", "low:moved", "low:ended"}},
        {"a node removed in its own ended",
         [&](Scene* s, Log& l) {
             makeTarget(s, "low", all, 0, false, l);
             Target t = makeTarget(s, "gone", all, 1, true, l);
             Node* node = t.node;
             // The default began still takes and swallows the first touch, so "low" hears nothing
             // until the second tap, when the node has gone.
             t.listener->onTouchEnded = [node, &l](Touch*, TouchEvent*) {
                 l.push_back("gone:ended");
                 node->removeFromParent();
                 l.push_back(node->getName() + " still alive");
             };
         },
         {"gone:began", "gone:moved", "gone:ended", "gone still alive", "low:began", "low:moved",
          "low:ended"}},
        {"a node removed by another mid-touch gets no end",
         [&](Scene* s, Log& l) {
             Target victim = makeTarget(s, "victim", all, 0, false, l);
             Target killer = makeTarget(s, "killer", all, 1, false, l);
             // The callback asks this node for its parent on the second tap too, long after the
             // scene let it go, so it needs a reference of its own.
             const Retained<Node> node(victim.node);
             killer.listener->onTouchMoved = [node, &l](Touch*, TouchEvent*) {
                 l.push_back("killer:moved");
                 // "killer" is on top and hears the move first, so "victim" loses the rest of a
                 // touch it had already taken, without even a cancel. The parent check skips the
                 // removal on the second tap.
                 if (node->getParent() != nullptr) node->removeFromParent();
             };
         },
         {"killer:began", "victim:began", "killer:moved", "killer:ended", "killer:began", "killer:moved",
          "killer:ended"}},
    };
    for (const Case& c : cases) {
        SetUp();
        log.clear();
        c.build(scene, log);
        tap({500, 500});
        tap({500, 500});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(TouchDispatchTest, NodeCleanupAndDestructionDropItsListeners) {
    Target kept = makeTarget(scene, "kept", Rect(0, 0, 10, 10), 0, true, log);
    Target cleaned = makeTarget(scene, "cleaned", Rect(0, 0, 10, 10), 0, true, log);
    // This node has no parent, so nothing but the release pool keeps it alive.
    Target destroyed = makeTarget(nullptr, "destroyed", Rect(0, 0, 10, 10), 0, true, log);
    // The two listeners are retained so that isRegistered can still be asked after the dispatcher
    // drops them; the releases at the end balance this.
    destroyed.listener->retain();
    cleaned.listener->retain();
    EXPECT_EQ(EventDispatcher::shared().listenerCount(), 3u);
    // Removing a node from its parent drops its listener at once, without waiting for a frame.
    cleaned.node->removeFromParent();
    EXPECT_FALSE(cleaned.listener->isRegistered());
    Runner::shared().step(0.016f);  // frees the node that was never added anywhere
    EXPECT_FALSE(destroyed.listener->isRegistered());
    EXPECT_TRUE(kept.listener->isRegistered());
    // Of the three listeners just "kept" is left: one went with the removal and one with the
    // destroyed node.
    EXPECT_EQ(EventDispatcher::shared().listenerCount(), 1u);
    destroyed.listener->release();
    cleaned.listener->release();
}

}  // namespace
}  // namespace engine
