// Registers a user with a verified identity at the service that tools/with-server started (its
// TOLVAR_API_BASE, TOLVAR_CA_FILE and TOLVAR_SIGNING_KEY), so that a simulator script can log in.
//   e2e_prepare_user MOBILE_NO PASSWORD

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "ServerProcess.h"
#include "TestAccounts.h"

int main(int argc, char** argv) {
    const char* apiBase = std::getenv("TOLVAR_API_BASE");
    const char* caFile = std::getenv("TOLVAR_CA_FILE");
    const char* signingKey = std::getenv("TOLVAR_SIGNING_KEY");
    if (argc != 3 || apiBase == nullptr || caFile == nullptr || signingKey == nullptr) {
        std::fprintf(stderr, "usage: e2e_prepare_user MOBILE_NO PASSWORD, next to tools/with-server\n");
        return 2;
    }
    try {
        tolvar::testing::ServiceClient client(apiBase, caFile, signingKey);
        tolvar::testing::TestUser user = tolvar::testing::registerUser(client, argv[1], argv[2]);
        tolvar::testing::bindIdentity(client, user, "王小明", tolvar::testing::idCardNumber("19900101", 123));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "e2e_prepare_user: %s\n", error.what());
        return 1;
    }
    return 0;
}
