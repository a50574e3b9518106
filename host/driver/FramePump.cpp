/*
 * Passes each frame's time step straight on to the shared engine runner.
 */
#include "host/driver/FramePump.h"

#include "engine/app/Runner.h"

namespace testing_support {

void RunnerPump::frame(float dt) {
    engine::Runner::shared().step(dt);
}

}  // namespace testing_support
