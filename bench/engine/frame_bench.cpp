/*
 * Times Runner::step() for one frame of 1/60 s over 2,000 nodes, 500 of them with endless actions
 * and 50 with an update callback. The benchmark resets the shared Runner, builds the tree, takes
 * one step outside the timing and then one step per iteration. It resets the Runner again at the
 * end, as the Runner is shared by the whole process.
 */
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/app/Runner.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

constexpr int kGroups = 20;
constexpr int kNodesPerGroup = 99;  // with the groups: 2,000 nodes under the scene
constexpr int kAnimated = 500;
constexpr int kUpdated = 50;

// The kinds of animation screens run: slides, fades, pulses, eased moves.
Action* animationFor(int i) {
    // Forever wraps each kind, so the load does not fade out as actions finish.
    switch (i % 4) {
        case 0:
            return Forever::create(
                Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})));
        case 1:
            return Forever::create(Sequence::create(FadeTo::create(0.3f, 80), FadeTo::create(0.3f, 255)));
        case 2:
            return Forever::create(Spawn::create(ScaleTo::create(0.4f, 1.2f), MoveBy::create(0.4f, {0, 1})));
        default:
            return Forever::create(Sequence::create(EaseOut::create(MoveBy::create(0.2f, {5, 5}), 2.0f),
                                                    Delay::create(0.1f), MoveBy::create(0.2f, {-5, -5}),
                                                    Call::create([] {})));
    }
}

void BM_FrameStepWithRunningActions(benchmark::State& state) {
    Runner& runner = Runner::shared();
    runner.reset();
    Scene* scene = Scene::create({1080, 1920});
    runner.runWithScene(scene);
    int animated = 0, updated = 0;
    double sink = 0;
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        scene->addChild(group, g);
        for (int n = 0; n < kNodesPerGroup; ++n) {
            Node* node = Node::create();
            node->setPosition(static_cast<float>(n * 10), static_cast<float>(g * 90));
            group->addChild(node);
            // Of the indexes 0 to 98, 25 divide by 4, so 20 groups give exactly 500 animated
            // nodes, 125 of each kind.
            if (animated < kAnimated && n % 4 == 0) node->runAction(animationFor(animated++));
            if (updated < kUpdated && n % 40 == 1) {
                // Indexes 1, 41 and 81 match, three per group, so the limit of 50 is reached in
                // the 17th group. The callback holds a reference to the local sink and must not
                // run after this function returns.
                Scheduler::shared().startUpdates(
                    node, [&sink, node](float dt) { sink += node->getPositionX() * dt; });
                ++updated;
            }
        }
    }
    runner.step(1.0f / 60);

    for (auto _ : state) {
        runner.step(1.0f / 60);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["nodes"] = kGroups * (kNodesPerGroup + 1);
    std::size_t running = 0;
    for (Node* group : scene->getChildren()) {
        for (Node* node : group->getChildren())
            running += node->getNumberOfRunningActions();
    }
    state.counters["actions"] = static_cast<double>(running);
    runner.reset();
}
BENCHMARK(BM_FrameStepWithRunningActions)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine
