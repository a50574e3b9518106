// Statements sent ahead of a connection's next statement (Database::sendWithNext), on the store the
// suite runs on: SQLite runs them at once, PostgreSQL sends them with the next one in one pipeline,
// which the server runs as one implicit transaction.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "DatabaseAddress.h"
#include "TestDatabase.h"

namespace tolvar::testing {
namespace {

using server::Database;
using server::DatabaseAddress;
using server::Statement;

// A type of its own, so a test that catches it does not also swallow a DatabaseError.
struct CheckFailed : std::runtime_error {
    CheckFailed() : std::runtime_error("the check refused its rows") {}
};

// Each test counts on finding the table empty: SetUp makes a database or file for it, and TearDown
// removes the file.
class StatementsAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (TestDatabase::onPostgres()) {
            database_ = std::make_unique<TestDatabase>();
            address_ = *DatabaseAddress::parse(database_->address());
        } else {
            file_ = std::filesystem::temp_directory_path() /
                    ("tolvar-ahead-" + std::to_string(::getpid()) + ".db");
            address_ = DatabaseAddress::sqliteFile(file_.string());
        }
        db_ = server::connect(address_);
        db_->execScript("CREATE TABLE IF NOT EXISTS kept (v BIGINT NOT NULL)");
    }
    void TearDown() override {
        // Closed first, so that SQLite is done with the file and its -wal and -shm companions
        // before they are removed. On PostgreSQL file_ is empty and nothing is removed.
        db_.reset();
        if (!file_.empty())
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(file_.string() + suffix);
    }

    bool onPostgres() const { return address_.store == DatabaseAddress::Store::Postgres; }

    static constexpr const char* kInsert = "INSERT INTO kept (v) VALUES (?) RETURNING v";
    // The same insert under another text, so that two different statements can be ahead at once.
    static constexpr const char* kOtherInsert = "INSERT INTO kept (v) VALUES (?) RETURNING v + 0";

    // Inserts v ahead with `sql`; what its check saw goes to `seen` (-1: no rows came).
    void insertAhead(std::int64_t v, std::vector<std::int64_t>& seen, bool refuse = false,
                     const char* sql = kInsert) {
        auto insert = db_->prepare(sql);
        insert.bind(1, v);
        // On PostgreSQL the check runs after this returns, when the statement is sent, so the
        // caller's seen must outlive that. It records before it throws, so a refused row is still
        // seen; without rows it adds -1 and does not throw.
        db_->sendWithNext(std::move(insert), [&seen, refuse](Statement* rows) {
            seen.push_back(rows && rows->step() ? rows->integer(0) : -1);
            if (rows && refuse) throw CheckFailed();
        });
    }

    // This is a next statement itself, so on PostgreSQL it takes along whatever is still ahead.
    std::int64_t keptCount() {
        auto count = db_->prepare("SELECT COUNT(*) FROM kept");
        return count.step() ? count.integer(0) : -1;
    }

    std::unique_ptr<TestDatabase> database_;
    std::filesystem::path file_;
    DatabaseAddress address_;
    std::unique_ptr<Database> db_;
};

TEST_F(StatementsAheadTest, EachCheckSeesItsRowsInOrderBeforeTheNextStatementsAreRead) {
    std::vector<std::int64_t> seen;
    insertAhead(7, seen);
    insertAhead(8, seen, false, kOtherInsert);
    auto next = db_->prepare("SELECT COUNT(*) FROM kept WHERE v IN (7, 8)");
    // The step sends what is ahead and runs both checks before it returns.
    ASSERT_TRUE(next.step());
    EXPECT_EQ(seen, (std::vector<std::int64_t>{7, 8}));
    // On PostgreSQL the next statement ran in the same pipeline and saw both.
    EXPECT_EQ(next.integer(0), 2);
    // Nothing is left to send, so no check may run a second time.
    db_->sendPending();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(StatementsAheadTest, ANextStatementThatFailsTakesWhatWentAheadWithItOnPostgres) {
    std::vector<std::int64_t> seen;
    insertAhead(9, seen);
    auto failing = db_->prepare("INSERT INTO kept (v) VALUES (?)");
    // The column is NOT NULL, so the store itself refuses this statement.
    failing.bindNull(1);
    EXPECT_THROW(failing.run(), server::DatabaseError);
    if (onPostgres()) {
        EXPECT_EQ(seen, (std::vector<std::int64_t>{-1})) << "the check learns that its rows will not come";
        EXPECT_EQ(keptCount(), 0) << "the pipeline's one transaction rolled back";
    } else {
        EXPECT_EQ(seen, (std::vector<std::int64_t>{9})) << "a local store ran it at once";
        EXPECT_EQ(keptCount(), 1);
    }
}

TEST_F(StatementsAheadTest, ACheckThatThrowsEndsTheNextStatementAndTheLaterChecksSeeNothing) {
    std::vector<std::int64_t> first, second;
    // The inserts stand inside the try because SQLite runs the check within the first insertAhead
    // and throws there, while on PostgreSQL the refusal comes only with step.
    try {
        insertAhead(10, first, true);
        insertAhead(11, second, false, kOtherInsert);
        auto next = db_->prepare("SELECT COUNT(*) FROM kept");
        next.step();
        FAIL() << "the refusal did not come through";
    } catch (const CheckFailed&) {
    }
    EXPECT_EQ(first, (std::vector<std::int64_t>{10}));
    // On SQLite the refusal came from the first call, before the second was sent.
    EXPECT_EQ(second, onPostgres() ? std::vector<std::int64_t>{-1} : std::vector<std::int64_t>{});
}

TEST_F(StatementsAheadTest, TheSameStatementAheadTwiceGoesWithItsOwnValuesEachTime) {
    std::vector<std::int64_t> seen;
    insertAhead(13, seen);
    insertAhead(14, seen);
    // Sent without a next statement. Had the two shared one set of bound values, seen would hold
    // 14 twice.
    db_->sendPending();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{13, 14}));
    EXPECT_EQ(keptCount(), 2);
}

TEST_F(StatementsAheadTest, WhatIsLeftAheadIsSentAloneAndKeepsTheConnectionFromBeingReused) {
    std::vector<std::int64_t> seen;
    insertAhead(12, seen);
    // With an insert still ahead, the connection's next user would send a statement that is not
    // its own. SQLite has already run it, so nothing holds its connection back.
    EXPECT_EQ(db_->reusable(), !onPostgres());
    db_->sendPending();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{12}));
    EXPECT_TRUE(db_->reusable());
    EXPECT_EQ(keptCount(), 1);
}

}  // namespace
}  // namespace tolvar::testing
