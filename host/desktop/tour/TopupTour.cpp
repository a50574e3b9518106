#include "host/desktop/tour/TourPages.h"

namespace host::tour {

std::vector<TourScreen> topupTourScreens() {
    return {};
}

}  // namespace host::tour
