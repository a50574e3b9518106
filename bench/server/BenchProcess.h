#pragma once

namespace tolvar::bench {

// Without a PostgreSQL cluster named (TOLVAR_POSTGRES_URL), runs this benchmark again under
// tools/with-postgres, the cluster's server on `serverCpus` (a taskset list); returns only when a
// cluster is there.
void runUnderAClusterIfNone(char** argv, const char* serverCpus);

// Keeps this process (the clients) on CPUs `first` and above, off the services' CPUs below it.
void keepClientsFromCpu(unsigned first);

}  // namespace tolvar::bench
