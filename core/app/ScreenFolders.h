#pragma once

#include "core/app/ZKID.h"

namespace tolvar {

// Each screen folder makes its own screens; the factory asks them in turn.
// The screens of registration, login and password recovery; null for any other identifier.
ZKLayer* makeAccountScreen(ZKID id, const engine::Value& arg);
// The screens of the home screen, the calculator, purchase and the trade password; null for any other
// identifier.
ZKLayer* makeProductScreen(ZKID id, const engine::Value& arg);
// The screens of top-up and its result; null for any other identifier.
ZKLayer* makeTopupScreen(ZKID id, const engine::Value& arg);
// The screens of the wealth overview, balance, records, holdings, withdrawal and the bank card; null for any
// other identifier.
ZKLayer* makeWealthScreen(ZKID id, const engine::Value& arg);
// The screens of the settings menu, passwords, identity and phone rebinding; null for any other identifier.
ZKLayer* makeSettingsScreen(ZKID id, const engine::Value& arg);
// The screens of the gesture lock; null for any other identifier.
ZKLayer* makeGestureScreen(ZKID id, const engine::Value& arg);
// The screens of about, version check and the service code; null for any other identifier.
ZKLayer* makeInfoScreen(ZKID id, const engine::Value& arg);

}  // namespace tolvar
