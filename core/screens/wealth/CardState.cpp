#include "core/screens/wealth/CardState.h"

#include <string>

#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"

namespace tolvar {

bool noteCardState(const rapidjson::Value* body) {
    const std::string bound = answer::text(body, "bindBankCardYn");
    // The withdraw button and the card rows go by the stored record, which this answer brings up to date.
    if (body != nullptr && !bound.empty()) ZKDATA::setBindBankCard(bound);
    return bound == "Y";
}

}  // namespace tolvar
