#include "core/app/MoneyOutcome.h"

namespace tolvar {

MoneyOutcome judgeMoneyOutcome(std::initializer_list<FigureMove> figures) {
    bool allMoved = true;
    bool noneMoved = true;
    for (const FigureMove& figure : figures) {
        if (!figure.before || !figure.now) return MoneyOutcome::Unclear;
        const long long moved = *figure.now - *figure.before;
        allMoved = allMoved && moved == figure.change;
        noneMoved = noneMoved && moved == 0;
    }
    // A request that changes nothing cannot be told from one that was not made.
    if (noneMoved) return MoneyOutcome::NotMade;
    return allMoved ? MoneyOutcome::Made : MoneyOutcome::Unclear;
}

}  // namespace tolvar
