#include "host/desktop/tour/TourPages.h"

namespace host::tour {

std::vector<TourScreen> gestureTourScreens() {
    return {};
}

}  // namespace host::tour
