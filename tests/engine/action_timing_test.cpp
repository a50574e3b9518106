/*
 * Drives the shared Runner by hand with chosen frame lengths and checks where a node has got to
 * and how many actions it still runs. The fixture starts a scene and puts one node in it, because
 * an action makes no progress while its node is outside the running scene. A test then gives the
 * node actions, calls frame with set times and reads position, opacity, scale or what callbacks
 * recorded. Much of this concerns time left over when a part ends inside a frame, and actions
 * stopped from within their own callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Runner.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class ActionTimingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runner is shared by the whole process, so it is reset before and after a test;
        // otherwise a scene or action left by one test would be stepped in the next.
        Runner::shared().reset();
        scene = Scene::create({1080, 1920});
        Runner::shared().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Runner::shared().reset(); }

    void frame(float dt) { Runner::shared().step(dt); }

    // Plain pointers that own nothing: the runner holds the scene and the scene holds the node, so
    // neither may be used after a reset.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTimingTest, MoveEndsOnTheFrameThatReachesItsDuration) {
    struct Case {
        const char* name;
        std::vector<float> frames;  // the last one is the frame that must end the move
    };
    // Twelve times 1/60 is 0.2 on paper, but a float sum can fall slightly short. The move must
    // still end on the twelfth frame and not need a thirteenth.
    const std::vector<float> sixtieths(12, 1.0f / 60);
    const Case cases[] = {
        {"four equal frames", {0.05f, 0.05f, 0.05f, 0.05f}},
        {"twelve sixtieths", sixtieths},
        {"uneven frames", {0.07f, 0.03f, 0.1f}},
        {"one long frame", {0.35f}},
        {"short frame after a long one", {0.15f, 0.05f}},
        {"tenths of thirds", {0.1f / 3, 0.1f / 3, 0.1f / 3, 0.1f / 3, 0.1f / 3, 0.1f / 3}},
    };
    for (const Case& c : cases) {
        // MoveBy is relative, so the node goes back to the origin before a case; otherwise the
        // offsets of earlier cases would add up.
        node->setPosition(0, 0);
        node->runAction(MoveBy::create(0.2f, {100, 40}));
        // Writing i + 1 < size leaves out the last frame without subtracting from an unsigned
        // size. With a single frame the body is skipped.
        for (std::size_t i = 0; i + 1 < c.frames.size(); ++i) {
            frame(c.frames[i]);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.name << " ended early at frame " << i;
        }
        // A frame that overshoots must not carry the node too far: 0.35 of a 0.2 move ends at
        // (100, 40), not at (175, 70).
        frame(c.frames.back());
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
        EXPECT_EQ(node->getPosition(), Vec2(100, 40)) << c.name;
    }
}

TEST_F(ActionTimingTest, MovesInterpolateLinearly) {
    node->setPosition(10, 10);
    node->runAction(MoveTo::create(0.4f, {110, 210}));
    // A quarter of the time gives a quarter of the way: 10 + 100/4 = 35 and 10 + 200/4 = 60. After
    // 0.3 in total, three quarters give 85 and 160.
    frame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 35);
    EXPECT_FLOAT_EQ(node->getPositionY(), 60);
    frame(0.2f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 85);
    EXPECT_FLOAT_EQ(node->getPositionY(), 160);
}

// Both moves change the same position in the same frame, so a move may add only its own share. If
// one wrote start plus offset outright, it would wipe out what the other had just added.
TEST_F(ActionTimingTest, TwoMovesOnOneNodeAddUp) {
    node->runAction(MoveBy::create(0.2f, {100, 0}));
    node->runAction(MoveBy::create(0.2f, {0, 50}));
    frame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node->getPositionY(), 25);
    frame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
}

TEST_F(ActionTimingTest, SequenceHandsLeftoverTimeToTheNextPart) {
    node->runAction(Sequence::create(MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})));
    // The first move uses 0.1 and passes the other 0.05 on, which is half of the second move, so y
    // is already 50. Without the handover y would still be 0.
    frame(0.15f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, FrameLongerThanSeveralPartsRunsThemAllInOrder) {
    std::vector<std::string> log;
    // The 0.15 frame is spent as 0 for the first call, 0.05 for the delay and 0.05 for the move,
    // which leaves 0.05 of the last 0.1 move, so y is 10. The second callback reads x when it
    // runs, so "b@10" shows that the move had reached its target before the call.
    node->runAction(Sequence::create(
        Call::create([&] { log.push_back("a"); }), Delay::create(0.05f), MoveTo::create(0.05f, {10, 0}),
        Call::create([&] { log.push_back("b@" + std::to_string(int(node->getPositionX()))); }),
        MoveBy::create(0.1f, {0, 20})));
    frame(0.15f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b@10"}));
    EXPECT_FLOAT_EQ(node->getPositionY(), 10);
    frame(0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SpawnRunsPartsTogetherAndLastsAsTheLongest) {
    node->runAction(Spawn::create(MoveTo::create(0.2f, {200, 0}), FadeTo::create(0.1f, 0)));
    // The fade is over here but the spawn is not. The node counts the spawn as one action, so the
    // count stays 1 until the longer move ends.
    frame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(200, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ForeverCarriesTimeAcrossRounds) {
    int rounds = 0;
    node->runAction(
        Forever::create(Sequence::create(MoveBy::create(0.1f, {10, 0}), Call::create([&] { ++rounds; }))));
    // 0.25 holds two full rounds of 0.1 and half of a third, hence x = 25. Fifteen more frames of
    // 0.05 bring the total to 1.0, so exactly ten rounds must have ended in spite of float
    // rounding.
    frame(0.25f);
    EXPECT_EQ(rounds, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    for (int i = 0; i < 15; ++i)
        frame(0.05f);
    EXPECT_EQ(rounds, 10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, EaseOutFollowsThePowerCurve) {
    struct Case {
        float rate;
        float time;
        float expectedX;
    };
    // The expected x is 100 * time^(1/rate): 0.25^(1/2) = 0.5 gives 50, 0.125^(1/3) = 0.5 gives
    // 50, and 0.5^(1/0.5) = 0.25 gives 25. Rate 1 leaves the move linear.
    const Case cases[] = {
        {2, 0.25f, 50}, {2, 0.64f, 80}, {2, 1.0f, 100}, {1, 0.3f, 30}, {3, 0.125f, 50}, {0.5f, 0.5f, 25},
    };
    for (const Case& c : cases) {
        // Most cases stop short of the full second, so the unfinished move is removed first or it
        // would go on pulling the node during the next case.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(EaseOut::create(MoveTo::create(1.0f, {100, 0}), c.rate));
        frame(c.time);
        EXPECT_NEAR(node->getPositionX(), c.expectedX, 1e-3) << "rate " << c.rate << " at " << c.time;
    }
    // The exponent 1/rate does not exist for a rate of 0, so create returns null, as it does when
    // there is no inner action.
    EXPECT_EQ(EaseOut::create(MoveTo::create(1.0f, {}), 0), nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2), nullptr);
}

TEST_F(ActionTimingTest, FadesAndScaleStartFromTheCurrentValue) {
    node->setOpacity(0);
    node->setScale(2);
    node->runAction(FadeIn::create(0.2f));
    node->runAction(ScaleTo::create(0.2f, 1.0f, 3.0f));
    frame(0.1f);
    // Halfway from 0 to 255 is 127.5, which is rounded up to 128 and not cut to 127. Scale x goes
    // from 2 towards 1 and y from 2 towards 3 in the same time.
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.5f);
    frame(0.1f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    node->runAction(FadeOut::create(0.1f));
    frame(0.1f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTimingTest, CallRunsExactlyOnceWherever) {
    int calls = 0;
    const auto count = [&] { ++calls; };
    struct Case {
        const char* name;
        // A factory rather than a finished action: one built in the table would wait in the
        // release pool and be freed by the frames of an earlier case.
        std::function<Action*()> make;
    };
    const Case cases[] = {
        {"alone", [&]() -> Action* { return Call::create(count); }},
        {"after a delay",
         [&]() -> Action* { return Sequence::create(Delay::create(0.1f), Call::create(count)); }},
        {"in a spawn", [&]() -> Action* { return Spawn::create(Delay::create(0.3f), Call::create(count)); }},
        {"at the end of a spawn",
         [&]() -> Action* {
             // Both parts last 0.3, so the call falls on the very moment the spawn ends and must
             // not be lost with it.
             return Spawn::create(Delay::create(0.3f),
                                  Sequence::create(Delay::create(0.3f), Call::create(count)));
         }},
        {"repeated, stopped after one round",
         [&]() -> Action* {
             // Two rounds of 0.05 would fit into one 0.1 frame, so stopping has to break the loop
             // within the frame; otherwise the count would reach 2.
             return Forever::create(Sequence::create(Delay::create(0.05f), Call::create(count),
                                                     Call::create([&] { node->stopAllActions(); })));
         }},
    };
    for (const Case& c : cases) {
        calls = 0;
        node->runAction(c.make());
        for (int i = 0; i < 5; ++i)
            frame(0.1f);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTimingTest, StopByTagLeavesTheOthersRunning) {
    Action* moveX = node->runAction(MoveBy::create(1.0f, {100, 0}));
    // The tag is set after the action has started, and the lookup below still finds it.
    moveX->setTag(1);
    Action* moveY = node->runAction(MoveBy::create(1.0f, {0, 100}));
    moveY->setTag(2);
    frame(0.1f);
    EXPECT_EQ(node->getActionByTag(1), moveX);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    frame(0.1f);
    // x had one frame before the stop (10) and y has had two (20). Stopping leaves the node where
    // it is, without jumping to the target or back.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20);
    node->stopAllActions();
    frame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, CallbackStoppingItsOwnSequenceEndsIt) {
    bool reachedAfter = false;
    // Calls take no time, so the second would follow in the same frame unless the sequence notices
    // that it was stopped. The second frame shows that it does not resume later.
    node->runAction(Sequence::create(Call::create([&] { node->stopAllActions(); }),
                                     Call::create([&] { reachedAfter = true; })));
    frame(0.1f);
    frame(0.1f);
    EXPECT_FALSE(reachedAfter);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, CallbackRemovingItsNodeIsSafe) {
    bool movedAfter = false;
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}),
                                     Call::create([&] { node->removeFromParent(); }),
                                     Call::create([&] { movedAfter = true; })));
    // The frame has 0.1 left after the move, enough to reach the last call if removal did not end
    // the sequence. The checks use the scene and the flag, since the node may be gone by now.
    frame(0.2f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(movedAfter);
}

TEST_F(ActionTimingTest, NodeOutsideTheRunningSceneWaits) {
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(0.2f, {100, 0}));
    frame(0.1f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    // The frame spent outside the scene does not count: the move starts at 0 here and reaches 50,
    // not 100.
    frame(0.1f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 50);
}

TEST_F(ActionTimingTest, CompositesRefuseNullParts) {
    // One null part makes create refuse the whole composite, even though the other part is valid.
    EXPECT_EQ(Sequence::create(MoveBy::create(0.1f, {}), static_cast<IntervalAction*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create(static_cast<IntervalAction*>(nullptr)), nullptr);
    EXPECT_EQ(Forever::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine
