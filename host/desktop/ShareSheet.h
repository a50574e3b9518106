#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/bridge/HostActivity.h"
#include "engine/base/Retained.h"
#include "engine/scene/Layer.h"

namespace host {

// The simulator's share sheet: a panel along the bottom of the window offering the share kit's
// platforms and showing the content that would be sent. Picking a platform, cancelling, a click
// outside the panel or the back key ends it, once. One at a time, as on a phone.
class ShareSheet {
  public:
    // Where the outcome goes, on the main thread.
    struct Answers {
        std::function<void(int platform)> chosen;
        std::function<void()> cancelled;
    };

    static ShareSheet& shared();
    // The name a phone's share menu gives the platform.
    static std::string platformName(int platform);

    // Replaces any open sheet without answering it; shown over the running scene.
    void open(const std::vector<int>& platforms, const tolvar::ShareDict& content, Answers answers);
    // Answers the platform; platforms the sheet does not offer are ignored.
    void choose(int platform);
    // Answers that the share was cancelled.
    void cancel();
    bool isOpen() const { return open_; }

    const std::vector<int>& platforms() const { return platforms_; }
    const tolvar::ShareDict& content() const { return content_; }
    // The panel drawn over the app; null while closed.
    engine::Node* panel() const { return panel_.get(); }

  private:
    ShareSheet() = default;
    void build();
    void close();
    // The platform whose cell holds `location` (scene coordinates); 0 for none.
    int platformAt(engine::Vec2 location) const;

    std::vector<int> platforms_;
    tolvar::ShareDict content_;
    Answers answers_;
    bool open_ = false;
    engine::Retained<engine::ColorLayer> overlay_;
    engine::Retained<engine::ColorLayer> panel_;
    std::vector<std::pair<int, engine::Node*>> cells_;
    engine::Node* cancelRow_ = nullptr;
};

}  // namespace host
