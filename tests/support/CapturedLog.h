#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

// Takes the engine's log lines while it lives, in order, so a test can check what was written.
class CapturedLog {
  public:
    CapturedLog() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~CapturedLog() { engine::setLogSink({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool contains(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace testing_support
