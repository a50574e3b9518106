#pragma once

#include <initializer_list>
#include <optional>

namespace tolvar {

// What the service's figures say became of a money request whose answer was lost.
enum class MoneyOutcome {
    Made,     // every figure moved by exactly what the request moves it by
    NotMade,  // no figure moved
    Unclear,  // a figure is missing, or they moved otherwise (something else moved money meanwhile)
};

// One figure in cents: as the screen knew it when the request went out, as the service gives it now,
// and how the request changes it when made.
struct FigureMove {
    std::optional<long long> before;
    std::optional<long long> now;
    long long change = 0;
};

MoneyOutcome judgeMoneyOutcome(std::initializer_list<FigureMove> figures);

}  // namespace tolvar
