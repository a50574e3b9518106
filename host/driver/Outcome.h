#pragma once

#include <string>
#include <utility>

namespace testing_support {

// The result of one driver action: success, or a failure that says what went wrong.
class Outcome {
  public:
    static Outcome success() { return Outcome(true, {}); }
    static Outcome failure(std::string why) { return Outcome(false, std::move(why)); }

    explicit operator bool() const { return ok_; }
    bool ok() const { return ok_; }
    const std::string& message() const { return message_; }

  private:
    Outcome(bool ok, std::string message) : ok_(ok), message_(std::move(message)) {}
    bool ok_;
    std::string message_;
};

}  // namespace testing_support
