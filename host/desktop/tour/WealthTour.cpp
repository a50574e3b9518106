#include "host/desktop/tour/TourPages.h"

namespace host::tour {

std::vector<TourScreen> wealthTourScreens() {
    return {};
}

}  // namespace host::tour
