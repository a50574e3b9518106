#pragma once

#include <vector>

#include "host/desktop/AppEntry.h"

// Each screen folder's pages of the screenshot tour.
namespace host::tour {

// The pages of the frame: splash and web pages.
std::vector<TourScreen> appTourScreens();
// The pages of the account screens.
std::vector<TourScreen> accountTourScreens();
// The pages of the home screen, calculator, purchase and trade password.
std::vector<TourScreen> productTourScreens();
// The pages of top-up.
std::vector<TourScreen> topupTourScreens();
// The pages of the wealth tab and its screens.
std::vector<TourScreen> wealthTourScreens();
// The pages of the settings tab and its screens.
std::vector<TourScreen> settingsTourScreens();
// The pages of the gesture lock.
std::vector<TourScreen> gestureTourScreens();
// The pages of about and the service code.
std::vector<TourScreen> infoTourScreens();

}  // namespace host::tour
