#include "host/desktop/tour/TourPages.h"

namespace host::tour {

std::vector<TourScreen> infoTourScreens() {
    return {};
}

}  // namespace host::tour
