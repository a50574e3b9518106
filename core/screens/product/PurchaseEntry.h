#pragma once

namespace tolvar {

// The way into the purchase of product `index` from the home screen and the calculator: a visitor is
// sent to sign up, a user without a verified identity is offered the identity check, everyone else
// reaches the purchase screen.
void enterPurchase(int index);

}  // namespace tolvar
