#pragma once

#include <rapidjson/document.h>

namespace tolvar {

// Reads an answer's `bindBankCardYn`, brings the stored card state up to date when the answer
// states it, and tells whether a card is bound ("Y" exactly). A failed request (null) or an answer
// without the member leaves the stored state and reads as no card.
bool noteCardState(const rapidjson::Value* body);

}  // namespace tolvar
