#pragma once

#include <string>

#include "core/app/ZKID.h"
#include "engine/base/Value.h"
#include "host/driver/AppDriver.h"

// The steps the tour's pages share to reach their screens from a freshly booted app.
namespace host::tour {

inline constexpr double kSplashShown = 0.5;
inline constexpr double kPastSplash = 2.5;
inline constexpr double kSlide = 0.3;
// A pushed screen has slid in and settled by then.
inline constexpr double kSettled = 3.0;

// Five products as the service lists them; the longest term is sold out.
std::string productsAnswer();
// The home screen with the products answered in-process.
testing_support::Outcome reachHome(testing_support::AppDriver& driver);
// A screen pushed over the home screen, once it has settled; `shown` is a text the screen shows
// when it is up.
testing_support::Outcome reachPushed(testing_support::AppDriver& driver, tolvar::ZKID id,
                                     const engine::Value& arg, const std::string& shown);

}  // namespace host::tour
