#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/driver/Outcome.h"

namespace host {

class AppEntry;

// Renders, headless, one PNG per screen of the app (reached after a fresh boot each), a page of
// widgets, a page of drawing elements, and contact sheets of every picture in img/manifest.tsv, into
// `folder`, with index.tsv listing each page. The names of the files written are added to `written`.
testing_support::Outcome renderTour(AppEntry& entry, const std::string& folder,
                                    const engine::Size& windowSize, std::vector<std::string>& written);

}  // namespace host
