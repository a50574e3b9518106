/*
 * Checks the node tree by what it asks a canvas to draw and by what its actions and timers do over
 * time. drawScene walks a small tree while RecordingCanvas, in place of a real drawing target,
 * notes the fills; the red channel of a node's colour serves as its id, so a drawing order is a
 * plain list of numbers. The lifecycle tests step the shared ActionRunner and Scheduler by hand,
 * which keeps time exact. Those two and the release pool are process-wide, so the fixture resets
 * them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionRunner.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/Retained.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

// Remembers the colour of every filled rectangle, in drawing order, and the clip it was drawn in.
class RecordingCanvas : public Canvas {
  public:
    struct Fill {
        std::uint8_t red;
        std::uint8_t opacity;
        Rect world;
        Rect clip;
    };
    std::vector<Fill> fills;

    // Textures and segments leave no entry, so `fills` and order() cover rectangles and gradients.
    void drawTexture(const TexturedQuad&, const Transform&, Rgba) override {}
    void fillRect(const Rect& rect, const Transform& toWorld, Rgba color) override {
        fills.push_back({color.r, color.a, toWorld.applyToRect(rect), currentClip()});
    }
    // The top colour stands for the whole gradient, so it makes one entry, just like a plain fill.
    void fillVerticalGradient(const Rect& rect, const Transform& toWorld, Rgba top, Rgba) override {
        fillRect(rect, toWorld, top);
    }
    void drawSegment(Vec2, Vec2, float, const Transform&, Rgba) override {}
    // Stores the overlap with the current clip, so a nested clip can shrink the area but not widen
    // it. Rectangles that do not meet would give a negative size, hence the clamp to zero. `c`
    // refers into the vector and is read in full before push_back, which may move the elements.
    void pushClip(const Rect& r) override {
        const Rect& c = clips_.back();
        const float x0 = std::max(c.minX(), r.minX()), y0 = std::max(c.minY(), r.minY());
        const float x1 = std::min(c.maxX(), r.maxX()), y1 = std::min(c.maxY(), r.maxY());
        clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    }
    // Pops have to match pushes: currentClip() and pushClip() read the last entry, so the base one
    // must stay.
    void popClip() override { clips_.pop_back(); }
    Rect currentClip() const override { return clips_.back(); }

    std::vector<int> order() const {
        std::vector<int> out;
        for (const Fill& f : fills)
            out.push_back(f.red);
        return out;
    }

  private:
    // Starts with one clip far larger than the scenes here, so nothing is cut until a node pushes
    // its own.
    std::vector<Rect> clips_ = std::vector<Rect>(1, Rect(-1e6f, -1e6f, 2e6f, 2e6f));
};

// The red channel names a node in the recorded order.
ColorLayer* marked(int id, float size = 10) {
    return ColorLayer::create({static_cast<std::uint8_t>(id), 0, 0, 255}, size, size);
}

// Differs from a colour layer in its clipsChildren() answer alone, so clipping can be tested with
// the same scheme of ids.
class ClippingLayer : public ColorLayer {
  public:
    static ClippingLayer* create(int id, float size) {
        return createInitialized<ClippingLayer>(Rgba{static_cast<std::uint8_t>(id), 0, 0, 255},
                                                Size(size, size));
    }
    bool clipsChildren() const override { return true; }
};

class SceneNodeTest : public ::testing::Test {
  protected:
    // Runs after the test body, also when an ASSERT has left it early, so no action or timer
    // carries over into the next test.
    void TearDown() override {
        ActionRunner::shared().reset();
        Scheduler::shared().reset();
        ReleasePool::shared().drain();
    }
};

TEST_F(SceneNodeTest, ChildrenDrawInZOrderStableAmongEqualsWithNegativeZUnderTheParent) {
    struct Child {
        int id;
        int z;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;
        std::vector<int> expected;  // 1 is the parent's own content
    };
    // In the third case z -5 goes first, then the two at -1 in the order they were added, then the
    // parent's own content, then z 0: 11, 10, 12, 1, 13.
    const Case cases[] = {
        {"added order among equals", {{10, 0}, {11, 0}, {12, 0}}, {1, 10, 11, 12}},
        {"negative under the parent", {{10, 0}, {11, -1}, {12, 2}}, {11, 1, 10, 12}},
        {"several negatives ordered", {{10, -1}, {11, -5}, {12, -1}, {13, 0}}, {11, 10, 12, 1, 13}},
        {"higher z on top whatever the order", {{10, 3}, {11, 1}, {12, 2}}, {1, 11, 12, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<ColorLayer> parent = marked(1);
        for (const Child& child : c.children)
            parent->addChild(marked(child.id), child.z);
        RecordingCanvas canvas;
        drawScene(*parent, canvas);
        EXPECT_EQ(canvas.order(), c.expected);
    }
}

TEST_F(SceneNodeTest, ReorderingKeepsEqualsStableAndMovesTheReorderedLast) {
    Retained<ColorLayer> parent = marked(1);
    ColorLayer* a = marked(10);
    ColorLayer* b = marked(11);
    ColorLayer* c = marked(12);
    parent->addChild(a, 1);
    parent->addChild(b, 1);
    parent->addChild(c, 1);
    a->setLocalZOrder(2);
    a->setLocalZOrder(1);  // back to 1, but now it arrived last
    RecordingCanvas canvas;
    drawScene(*parent, canvas);
    // All three share z 1 again, so the result would be 10, 11, 12 if the first addChild decided
    // the order.
    EXPECT_EQ(canvas.order(), (std::vector<int>{1, 11, 12, 10}));
}

TEST_F(SceneNodeTest, InvisibleSubtreesAreSkippedAndOpacityReachesChildrenOnlyWhenAsked) {
    Retained<ColorLayer> parent = marked(1);
    parent->setOpacity(128);
    ColorLayer* hidden = marked(10);
    hidden->setVisible(false);
    // This child is visible itself, so its absence shows that a hidden node takes its whole
    // subtree along.
    hidden->addChild(marked(11));
    ColorLayer* plain = marked(12);
    parent->addChild(hidden);
    parent->addChild(plain);
    RecordingCanvas first;
    drawScene(*parent, first);
    // ASSERT rather than EXPECT, because the index below relies on exactly these fills: entry 1 is
    // the plain child.
    ASSERT_EQ(first.order(), (std::vector<int>{1, 12}));
    EXPECT_EQ(first.fills[1].opacity, 255);

    parent->setOpacityReachesChildren(true);
    // A fresh canvas, since fills pile up and would shift the index. The child's 255 scaled by the
    // parent's 128 of 255 gives 128.
    RecordingCanvas second;
    drawScene(*parent, second);
    EXPECT_EQ(second.fills[1].opacity, 128);
}

TEST_F(SceneNodeTest, ClippingNodesLimitTheirSubtreeToTheirWorldRectangle) {
    Retained<Node> root = Node::create();
    ClippingLayer* outer = ClippingLayer::create(1, 100);
    outer->setPosition(50, 50);
    root->addChild(outer);
    ClippingLayer* inner = ClippingLayer::create(2, 100);
    inner->setPosition(60, -20);
    outer->addChild(inner);
    // Much larger than both clips around it, so what limits it is the clip and not its own size.
    inner->addChild(marked(3, 500));
    ClippingLayer* outside = ClippingLayer::create(4, 10);
    outside->setPosition(200, 0);  // entirely outside the outer clip: nothing of it is drawn
    outer->addChild(outside);
    // Left out together with its parent, which starts at world x 250, beyond the outer edge at
    // 150; the clip for this subtree is empty.
    outside->addChild(marked(5));

    RecordingCanvas canvas;
    drawScene(*root, canvas);
    ASSERT_EQ(canvas.order(), (std::vector<int>{1, 2, 3}));
    // The outer node's own fill already sees its clip, so the clip has to be pushed before the
    // node draws its content.
    EXPECT_EQ(canvas.fills[0].clip, Rect(50, 50, 100, 100));
    // The inner layer covers (110, 30) to (210, 130) in the world, the outer one 50 to 150 both
    // ways. They overlap from (110, 50) to (150, 130), which is 40 by 80.
    EXPECT_EQ(canvas.fills[2].clip, Rect(110, 50, 40, 80));
}

// Draws like a colour layer but does not promise to stay inside its content rectangle.
class FreeDrawingLayer : public ColorLayer {
  public:
    static FreeDrawingLayer* create(int id) {
        return createInitialized<FreeDrawingLayer>(Rgba{static_cast<std::uint8_t>(id), 0, 0, 255},
                                                   Size(10, 10));
    }
    // This answer exempts the layer from being skipped when its rectangle is out of view.
    bool drawsWithinContent() const override { return false; }
};

TEST_F(SceneNodeTest, ContentOutOfViewIsSkippedButItsChildrenAndFreeDrawersAreNot) {
    // As the root at the origin it clips to 0 to 100 both ways, and that is the view the other
    // layers are judged by.
    Retained<ClippingLayer> view = ClippingLayer::create(1, 100);
    // Its own content is out of view, but the subtree must still be walked, because a child's
    // offset can bring it back.
    ColorLayer* away = marked(2);
    away->setPosition(300, 300);
    view->addChild(away);
    ColorLayer* backInView = marked(3);
    backInView->setPosition(-250, -250);  // at (50, 50) in the view
    away->addChild(backInView);
    FreeDrawingLayer* free = FreeDrawingLayer::create(4);
    // Covers x from -50 to -40, outside the view, and is drawn all the same.
    free->setPosition(-50, 0);
    view->addChild(free);
    ColorLayer* touching = marked(5);
    // Reaches from 95 to 105 both ways, so a partial overlap is enough to be drawn.
    touching->setPosition(95, 95);
    view->addChild(touching);

    RecordingCanvas canvas;
    drawScene(*view, canvas);
    EXPECT_EQ(canvas.order(), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(SceneNodeTest, TransformsFollowAnchorScaleAndNesting) {
    struct Case {
        const char* name;
        Vec2 parentPosition;
        float parentScale;
        Vec2 position;
        Vec2 anchor;
        Size size;
        float scaleX, scaleY;
        // A point in the node's own coordinates, followed by the place where it lands in the
        // world.
        Vec2 local;
        Vec2 world;
        // In the parent's coordinates, so the parent's scale does not enter: the nested case keeps
        // 10 by 10 under a scale of 2.
        Rect boundingBox;
    };
    // In the case scaled about the anchor, the anchor is (25, 20) in the node and is pinned to
    // (100, 100). The corner (50, 40) lands at 100 + 25 * 2 = 150 and 100 + 20 * 0.5 = 110, and
    // the box starts at 100 - 50 = 50 and 100 - 10 = 90. The mirrored node runs left from x 20 to
    // 10, and its box still has a positive width.
    const Case cases[] = {
        {"plain offset", {0, 0}, 1, {10, 20}, {0, 0}, {50, 40}, 1, 1, {0, 0}, {10, 20}, {10, 20, 50, 40}},
        {"centred anchor",
         {0, 0},
         1,
         {100, 100},
         {0.5f, 0.5f},
         {50, 40},
         1,
         1,
         {0, 0},
         {75, 80},
         {75, 80, 50, 40}},
        {"scaled about the anchor",
         {0, 0},
         1,
         {100, 100},
         {0.5f, 0.5f},
         {50, 40},
         2,
         0.5f,
         {50, 40},
         {150, 110},
         {50, 90, 100, 20}},
        {"nested in a scaled parent",
         {10, 10},
         2,
         {5, 5},
         {0, 0},
         {10, 10},
         1,
         1,
         {10, 10},
         {40, 40},
         {5, 5, 10, 10}},
        {"mirrored", {0, 0}, 1, {20, 0}, {0, 0}, {10, 10}, -1, 1, {10, 0}, {10, 0}, {10, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<Node> parent = Node::create();
        parent->setPosition(c.parentPosition);
        parent->setScale(c.parentScale);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        parent->addChild(node);
        // Parents apply after the node's own transform: the nested case gives 10 + 2 * (5 + 10) =
        // 40.
        const Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        // Starts from the expected world point and not from the result above, so each direction is
        // checked on its own.
        const Vec2 back = node->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
        EXPECT_EQ(node->getBoundingBox(), c.boundingBox);
    }
}

// Records the last progress it was given.
class ProgressProbe : public IntervalAction {
  public:
    static ProgressProbe* create(float duration) { return createInitialized<ProgressProbe>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override { progress = t; }
    // Lies outside 0 to 1, so a probe that was never updated can be told from one at its start.
    float progress = -1;
};

TEST_F(SceneNodeTest, RemovingWithCleanupStopsActionsAndTimersButPlainRemovalKeepsThem) {
    struct Case {
        const char* name;
        bool cleanup;
        bool actionsKept;
    };
    const Case cases[] = {{"with cleanup", true, false}, {"without cleanup", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<Scene> scene = Scene::create({100, 100});
        // The nodes added below join a scene that is already running, so the removal has something
        // to stop.
        scene->onEnter();
        Retained<Node> parent = Node::create();
        scene->addChild(parent.get());
        Retained<Node> child = Node::create();
        parent->addChild(child.get());
        Retained<ProgressProbe> probe = ProgressProbe::create(1.0f);
        child->runAction(probe.get());
        int fired = 0;
        // The scheduler is not stepped before the removal, so the timer still has its full half
        // second ahead of it.
        child->after([&fired](float) { ++fired; }, 0.5f, "timer");
        ActionRunner::shared().update(0.25f);
        ASSERT_NEAR(probe->progress, 0.25f, 1e-5);

        parent->removeChild(child.get(), c.cleanup);
        // Removal takes the child out of the running scene either way; the flag decides whether
        // its action and timer survive.
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(child->getNumberOfRunningActions() > 0, c.actionsKept);
        EXPECT_EQ(Scheduler::shared().isScheduled(child.get(), "timer"), c.actionsKept);

        // Back in the running scene, only the kept work carries on.
        parent->addChild(child.get());
        ActionRunner::shared().update(0.25f);
        Scheduler::shared().update(0.5f);
        // A kept action moves from 0.25 to 0.5 of its one second; a cleaned-up one stays where the
        // removal left it.
        EXPECT_NEAR(probe->progress, c.actionsKept ? 0.5f : 0.25f, 1e-5);
        EXPECT_EQ(fired, c.actionsKept ? 1 : 0);
        scene->onExit();
        scene->removeAllChildren();
        // The cases share the runner and the scheduler, and the timer refers to this round's
        // `fired`, so neither may keep anything once the round ends.
        ActionRunner::shared().reset();
        Scheduler::shared().reset();
    }
}

class UpdateCounter : public Node {
  public:
    static UpdateCounter* create() { return createInitialized<UpdateCounter>(); }
    void update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(SceneNodeTest, CleanupReachesGrandchildren) {
    Retained<Scene> scene = Scene::create({100, 100});
    scene->onEnter();
    Retained<Node> parent = Node::create();
    scene->addChild(parent.get());
    UpdateCounter* grandchild = UpdateCounter::create();
    parent->addChild(grandchild);
    grandchild->runAction(ProgressProbe::create(1.0f));
    grandchild->startUpdates();
    Scheduler::shared().update(0.1f);
    ASSERT_EQ(grandchild->updates, 1);
    ASSERT_EQ(grandchild->getNumberOfRunningActions(), 1u);

    parent->removeFromParent();
    // Going back into the running scene is what gives the check its force: a grandchild whose work
    // was merely paused would start updating again here.
    scene->addChild(parent.get());
    Scheduler::shared().update(0.1f);
    EXPECT_EQ(grandchild->updates, 1);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    scene->onExit();
}

}  // namespace
}  // namespace engine
