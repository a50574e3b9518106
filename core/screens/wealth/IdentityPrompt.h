#pragma once

namespace tolvar {

// Before a top-up a user without a verified ID card is asked to verify it: the box's button opens
// identity verification, its cross leaves the screen as it was.
void showIdentityPrompt();

}  // namespace tolvar
