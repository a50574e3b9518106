#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tolvar::monkey {

// The seeded source of every choice the monkey makes; no clock, so a seed replays the same run.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    // A whole number in [0, n); 0 when n is 0.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine_() % n); }
    // True with probability percent / 100.
    bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
    // A number in [low, high).
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine_() >> 40) / static_cast<float>(1ULL << 24);
    }

  private:
    std::mt19937_64 engine_;
};

// How the monkey's service answers one request.
enum class AnswerKind {
    Success,         // a plausible signed success body for the endpoint
    FailureStatus,   // an HTTP error status
    WrongCheck,      // a success body whose check value was made with another key
    MissingMember,   // a signed body, or envelope, lacking one member
    OtherType,       // a signed body, or envelope, with one member of another JSON type
    TransportError,  // the connection fails at once
    NoAnswer,        // nothing comes back; the transport gives up after the request timeout
};

const char* kindName(AnswerKind kind);
AnswerKind pickKind(Dice& dice);

// What the transport hands the app: a status and body, or a transport error text.
struct MonkeyAnswer {
    bool failed = false;
    int status = 200;
    std::string body;
    std::string error;
};

// The answer of `kind` to the request sent to `url` (NoAnswer gives the transport's timeout failure).
MonkeyAnswer answerFor(const std::string& url, AnswerKind kind, Dice& dice);

// One of the endpoint's success bodies (the body member, unsigned); {"statusCode":"success"} for
// endpoints without a fixture.
std::string successBody(const std::string& path, Dice& dice);

}  // namespace tolvar::monkey
