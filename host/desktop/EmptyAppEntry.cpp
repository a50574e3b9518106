/*
 * Gives makeAppEntry() an entry whose delegate opens a single grey scene as large as the window,
 * and stops and restarts the runner's animation as the app leaves and returns to the foreground.
 */
#include "engine/app/Runner.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/desktop/AppEntry.h"

namespace host {
namespace {

constexpr engine::Rgba kBackground{241, 241, 241, 255};

// Stands in for the app until its library provides an entry: a plain scene that still takes
// frames, input and life-cycle changes.
class EmptySceneDelegate : public engine::AppDelegate {
  public:
    bool applicationDidFinishLaunching() override {
        engine::printWhole("no screens yet: running an empty scene\n");
        engine::Runner& runner = engine::Runner::shared();
        engine::Scene* scene = engine::Scene::create(runner.getWindowSize());
        // Nothing has been handed to the runner yet, so a failed launch only needs to be reported.
        if (scene == nullptr) return false;
        const engine::Size& size = runner.getWindowSize();
        // The layer takes the window's size as well, so the background fills the whole scene.
        scene->addChild(engine::ColorLayer::create(kBackground, size.width, size.height));
        runner.runWithScene(scene);
        return true;
    }
    // Frames stopped here start again in applicationWillEnterForeground(), so the two must stay a
    // pair.
    void applicationDidEnterBackground() override { engine::Runner::shared().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Runner::shared().startAnimation(); }
};

class EmptyAppEntry : public AppEntry {
  public:
    std::unique_ptr<engine::AppDelegate> createDelegate() override {
        return std::make_unique<EmptySceneDelegate>();
    }
};

}  // namespace

std::unique_ptr<AppEntry> makeAppEntry() {
    return std::make_unique<EmptyAppEntry>();
}

}  // namespace host
