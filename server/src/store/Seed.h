#pragma once

#include "Database.h"

namespace tolvar::server {

// Products of 30, 90, 180 and 360 days, banks and one adviser, only into an empty database, so
// restarts keep what users changed; the provinces and cities of the places file at every start.
void seedIfEmpty(Database& db);

}  // namespace tolvar::server
