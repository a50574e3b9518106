#include "host/desktop/tour/TourPages.h"

namespace host::tour {

std::vector<TourScreen> settingsTourScreens() {
    return {};
}

}  // namespace host::tour
