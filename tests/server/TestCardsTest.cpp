#include <gtest/gtest.h>

#include "Banks.h"
#include "Migrations.h"
#include "Seed.h"
#include "SqliteDatabase.h"
#include "host/desktop/TestCards.h"

namespace tolvar::server {
namespace {

// The cards the simulator and the README offer for trying top-ups are ones the service takes,
// each as the bank it is listed under.
TEST(TestCards, TheServiceKnowsEachAsItsBank) {
    auto db = SqliteDatabase::open(":memory:");
    migrate(*db);
    seedIfEmpty(*db);
    for (const host::TestCard& card : host::kTestCards) {
        const auto bank = bankOfCard(*db, card.number);
        ASSERT_TRUE(bank.has_value()) << card.number;
        EXPECT_EQ(bank->name, card.bank) << card.number;
    }
}

}  // namespace
}  // namespace tolvar::server
