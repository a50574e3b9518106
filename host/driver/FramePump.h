#pragma once

namespace testing_support {

// Runs one frame of the app. Tests step the runner as fast as they like; the desktop host also
// shows the frame, handles its window and keeps to real time.
class FramePump {
  public:
    virtual ~FramePump() = default;
    virtual void frame(float dt) = 0;
};

// Steps the shared runner and nothing else.
class RunnerPump : public FramePump {
  public:
    void frame(float dt) override;
};

}  // namespace testing_support
