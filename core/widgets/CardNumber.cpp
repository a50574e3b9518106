#include "core/widgets/CardNumber.h"

namespace tolvar {

std::string cardTail(const std::string& cardNo) {
    return cardNo.size() < 4 ? cardNo : cardNo.substr(cardNo.size() - 4);
}

}  // namespace tolvar
