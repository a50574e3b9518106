#include "BenchProcess.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "TestDatabase.h"

namespace tolvar::bench {

void runUnderAClusterIfNone(char** argv, const char* serverCpus) {
    if (testing::TestDatabase::onPostgres()) return;
    setenv("TOLVAR_POSTGRES_CPUS", serverCpus, 0);
    std::vector<char*> args = {const_cast<char*>(TOLVAR_BENCH_WITH_POSTGRES)};
    for (char** arg = argv; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    execv(args.front(), args.data());
    std::perror("cannot run " TOLVAR_BENCH_WITH_POSTGRES);
    std::exit(1);
}

void keepClientsFromCpu(unsigned first) {
    const unsigned cpus = std::thread::hardware_concurrency();
    if (cpus <= first) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = first; cpu < cpus; ++cpu)
        CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

}  // namespace tolvar::bench
