/*
 * Checks the service's rules one by one without starting the service: money, identity cards, text,
 * bank cards, request timestamps, replay detection, JSON reading, the business clock, storage and
 * place lists. Many tests run a table of inputs through one function and name the failing row. The
 * replay tests pass the time in as plain numbers, so the window can be followed by hand; those
 * about restarts build one guard after another on the same folder. No PostgreSQL server is needed,
 * as the parts tested here only rewrite text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Banks.h"
#include "BusinessClock.h"
#include "DatabaseAddress.h"
#include "IdCardNumber.h"
#include "Migrations.h"
#include "Money.h"
#include "Places.h"
#include "PostgresDatabase.h"
#include "RequestAuth.h"
#include "SqliteDatabase.h"
#include "StoredText.h"
#include "TextMembers.h"
#include "net/RequestSigning.h"

namespace tolvar::server {
namespace {

// Results are in cents, and an empty optional means refused. Zeros after the second decimal are
// harmless, so 100.500 gives 10050, but 1.005 is refused rather than rounded. The last two rows
// mark the upper limit: 100,000,000,000 yuan passes and one yuan more does not.
TEST(Money, ParsesPlainDecimalYuanOnly) {
    const struct {
        const char* text;
        std::optional<Cents> cents;
    } cases[] = {
        {"0", 0},
        {"100", 10000},
        {"100.5", 10050},
        {"100.50", 10050},
        {"0.01", 1},
        {"", {}},
        {".5", 50},
        {"100.", 10000},
        {"100.500", 10050},
        {"007.10", 710},
        {".", {}},
        {"1.005", {}},
        {"1.001", {}},
        {"-1", {}},
        {"+1", {}},
        {"1e3", {}},
        {"1,000", {}},
        {" 1", {}},
        {"1.2.3", {}},
        {"100000000000", 10000000000000},
        {"100000000001", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseYuan(c.text), c.cents) << "'" << c.text << "'";
}

TEST(Money, FormatsTwoDecimalsWithOptionalSign) {
    EXPECT_EQ(formatCents(0), "0.00");
    EXPECT_EQ(formatCents(5), "0.05");
    EXPECT_EQ(formatCents(123456), "1234.56");
    EXPECT_EQ(formatCents(-100), "-1.00");
    EXPECT_EQ(formatSignedCents(100), "+1.00");
    EXPECT_EQ(formatSignedCents(-99900), "-999.00");
}

TEST(Money, InterestIsRoundedHalfUpOnAYearOf365Days) {
    EXPECT_EQ(interest(100000, "6.0", 30), 493);      // 1,000 at 6% for 30 days = 4.931...
    EXPECT_EQ(interest(5000000, "8.5", 90), 104795);  // 50,000 at 8.5% for 90 days = 1047.945...
    EXPECT_EQ(interest(100000, "3.6", 0), 0);
    EXPECT_EQ(interest(100000, "bad", 30), 0);
    // 1,000,000,000 cents at 10.5% for 360 days is 103,561,643.8, rounded up; dividing by a
    // 360-day year would give 105,000,000.
    EXPECT_EQ(interest(1000000000, "10.5", 360), 103561644);
}

TEST(IdCard, ChecksTheCheckCharacterTheDateAndTheRegion) {
    // The weighted sum of the first 17 digits is 167, which leaves 2 when divided by 11, and 2 is
    // written as X. That is why the same number ending in 1 is refused below.
    EXPECT_TRUE(validIdCardBirthDate("11010519491231002X"));
    EXPECT_TRUE(validIdCardBirthDate("11010519491231002x"));
    EXPECT_FALSE(validIdCardBirthDate("110105194912310021"));
    EXPECT_FALSE(validIdCardBirthDate("11010519491231002"));
    EXPECT_FALSE(validIdCardBirthDate("1101051949123100-X"));
    EXPECT_TRUE(hasKnownRegion("11010519491231002X"));
    EXPECT_FALSE(hasKnownRegion("99010519491231002X"));
    const BirthDate birth{2000, 2, 29};
    // Born on 29 February, the person has no birthday in 2018 and comes of age on 1 March, not on
    // the last day of February.
    EXPECT_FALSE(isAdultOn(birth, 2018, 2, 28));
    EXPECT_TRUE(isAdultOn(birth, 2018, 3, 1));
}

TEST(IdCard, RealNamesAreTwoToTenChineseCharacters) {
    EXPECT_TRUE(isAcceptableRealName("李雷"));
    // The middle dot is allowed between characters, as in names of several parts, but does not
    // make a name by itself.
    EXPECT_TRUE(isAcceptableRealName("阿依·买买提"));
    EXPECT_FALSE(isAcceptableRealName("李"));
    EXPECT_FALSE(isAcceptableRealName("Li Lei"));
    EXPECT_FALSE(isAcceptableRealName("李雷1"));
    EXPECT_FALSE(isAcceptableRealName("一二三四五六七八九十一"));
    EXPECT_FALSE(isAcceptableRealName("\x80\x80\x80\x80")) << "continuation bytes alone";
    EXPECT_FALSE(isAcceptableRealName("\xe6\x9d\x8e\xe9\x9b")) << "a character cut short";
    EXPECT_FALSE(isAcceptableRealName("··")) << "dots alone";
}

TEST(StoredTextTest, OnlyValidUtf8OfASensibleLengthIsStored) {
    const struct {
        const char* name;
        std::string text;
        bool storable;
    } cases[] = {
        {"Chinese", "南山支行", true},
        {"four-byte character", "\xf0\xa0\x80\x80", true},
        {"as long as allowed", "一二三四五", true},
        {"one character too many", "一二三四五六", false},
        {"empty", "", false},
        {"continuation bytes", "\x80\x80\x80\x80", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"cut short", "\xe6\x9d", false},
        {"control character", "a\nb", false},
        {"C1 control character", "a\xc2\x85", false},
    };
    // The limit of 5 counts characters, not bytes: five Chinese characters take 15 bytes and pass,
    // a sixth fails.
    for (const auto& c : cases)
        EXPECT_EQ(isStorableText(c.text, 5), c.storable) << c.name;
}

TEST(BankCards, LuhnAndMasking) {
    // Doubling every second digit from the right gives a sum of 30, which divides by 10; ending in
    // 7 makes it 31.
    EXPECT_TRUE(passesLuhn("6222020200000000006"));
    EXPECT_FALSE(passesLuhn("6222020200000000007"));
    EXPECT_FALSE(passesLuhn("62220202000000000a6"));
    EXPECT_FALSE(passesLuhn("12345"));
    EXPECT_EQ(maskCardNo("6222020200000001234"), "6222 **** **** 1234");
}

class TimestampTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // In POSIX zone strings the sign counts westward, so CST-8 is eight hours ahead of UTC.
        // Fixing it keeps the local digits the same on a machine in another zone; tzset() makes
        // the C library take up the new value.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
};

TEST_F(TimestampTest, AcceptsOnlyWhatTheAppWrites) {
    const std::time_t t = 1700000007;
    EXPECT_EQ(parseRequestTimestamp(formatTimestamp(t)), t);
    // A timestamp is 14 digits of local time followed by the epoch seconds modulo 1000, without
    // padding: 1700000007 ends in 7. Adding 993 gives 1700001000, whose remainder is 0, the lower
    // edge of that suffix.
    EXPECT_EQ(parseRequestTimestamp(formatTimestamp(t + 993)), t + 993);
    const std::string written = formatTimestamp(t);
    const struct {
        const char* name;
        std::string ts;
    } refused[] = {
        {"suffix of another instant", written.substr(0, 14) + "8"},
        {"millisecond-like suffix", written.substr(0, 14) + "007"},
        {"no suffix", written.substr(0, 14)},
        {"impossible date", "20230230120000" + std::to_string(1700000007 % 1000)},
        {"letters", "2023111506132a7"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(parseRequestTimestamp(c.ts)) << c.name;
}

// A timestamp is accepted five minutes either side of the clock; its signature is refused again for
// that whole time, whether it was sent early or late, plus a minute for clocks of several machines.
TEST(RequestCheck, ReplayGuardRefusesASignatureWhileItsTimeIsAccepted) {
    ReplayGuard guard(300);
    // The signature is kept until its stamp plus the window plus 60 seconds, here 1000 + 300 + 60
    // = 1360, so it is still refused at 1299 and admitted again at 1361.
    EXPECT_TRUE(guard.admit("sig-a", 1000, 1000));
    EXPECT_FALSE(guard.admit("sig-a", 1000, 1299));
    EXPECT_TRUE(guard.admit("sig-b", 1000, 1299));
    // Sent five minutes ahead of this clock: still refused nearly ten minutes later.
    EXPECT_TRUE(guard.admit("sig-c", 1300, 1000));
    // The time runs from the stamp, not from the arrival: 1300 + 360 = 1660, so 1590 still falls
    // inside.
    EXPECT_FALSE(guard.admit("sig-c", 1300, 1590));
    // Forgotten once out of the window and the margin.
    EXPECT_TRUE(guard.admit("sig-a", 1000, 1361));
}

// A folder of its own for a guard's log beside a database file that is never opened.
class GuardFolder {
  public:
    GuardFolder() {
        char pattern[] = "/tmp/tolvar-guard.XXXXXX";
        folder_ = ::mkdtemp(pattern);
    }
    ~GuardFolder() { std::filesystem::remove_all(folder_); }
    DatabaseAddress address() const { return DatabaseAddress::sqliteFile(folder_ + "/tolvar.db"); }
    std::string log() const { return ReplayGuard::sqliteFileBeside(folder_ + "/tolvar.db"); }

  private:
    std::string folder_;
};

// Copies of one signature that arrive together, in memory and in the log: one is admitted.
TEST(RequestCheck, ReplayGuardAdmitsOneOfTheCopiesThatArriveTogether) {
    const GuardFolder folder;
    ReplayGuard guard(300, folder.address(), ReplayGuard::Start::Fresh, 1000);
    for (const bool durable : {false, true}) {
        const std::string signature = durable ? "sig-change" : "sig-read";
        std::atomic<int> admitted{0}, ready{0};
        std::vector<std::thread> copies;
        for (int i = 0; i < 16; ++i)
            copies.emplace_back([&] {
                ++ready;
                // Each thread waits until all 16 have reported, so the calls to admit can overlap
                // instead of running one after another.
                while (ready.load() < 16)
                    std::this_thread::yield();
                if (guard.admit(signature, 1000, 1000, durable)) ++admitted;
            });
        for (auto& copy : copies)
            copy.join();
        EXPECT_EQ(admitted.load(), 1) << signature;
    }
}

// What a guard finds at start: its log read back (a line cut by a crash left out), nothing after a
// reset, and without its log (a restore) no request stamped before the start.
TEST(RequestCheck, ReplayGuardStartsFromItsLogOrRefusesWhatItCannotKnow) {
    const GuardFolder folder;
    using Start = ReplayGuard::Start;
    {
        // The block ends this guard before the log is changed and read by the next one.
        ReplayGuard first(300, folder.address(), Start::Fresh, 1000);
        EXPECT_TRUE(first.admit("sig-read", 1000, 1000));
        EXPECT_TRUE(first.admit("sig-change", 1000, 1000, true));
    }
    // No newline at the end marks a write cut short, so this line is ignored and sig-cut is
    // admitted below. 1360 is the expiry of a signature stamped 1000.
    std::ofstream(folder.log(), std::ios::app) << "1360 sig-cut";
    {
        ReplayGuard again(300, folder.address(), Start::Existing, 1100);
        EXPECT_FALSE(again.admit("sig-read", 1000, 1100));
        EXPECT_FALSE(again.admit("sig-change", 1000, 1100));
        EXPECT_TRUE(again.admit("sig-cut", 1000, 1100));
    }
    {
        ReplayGuard reset(300, folder.address(), Start::Fresh, 1100);
        EXPECT_TRUE(reset.admit("sig-read", 1000, 1100));
    }
    // Both files have to go, because a guard reads the .old one back as well.
    std::filesystem::remove(folder.log());
    std::filesystem::remove(folder.log() + ".old");
    ReplayGuard restored(300, folder.address(), Start::Existing, 1200);
    EXPECT_FALSE(restored.admit("sig-read", 1000, 1200));
    // Without a log the guard cannot tell what was used before 1200, so it refuses even an unused
    // signature stamped 1199, while 1200 itself is accepted.
    EXPECT_FALSE(restored.admit("sig-other", 1199, 1200));
    EXPECT_TRUE(restored.admit("sig-other", 1200, 1200));
}

// The log starts a new file once every line of the current one is as old as a signature can be kept
// (here a 100 s window: 260 s); the file before is read back too, so a signature written just before
// the change of file is still refused after a restart.
TEST(RequestCheck, ReplayGuardReadsBackTheFileBeforeItsLogStartedAgain) {
    const GuardFolder folder;
    using Start = ReplayGuard::Start;
    {
        ReplayGuard guard(100, folder.address(), Start::Fresh, 1000);
        // 260 is twice the window plus 60. The file begun at 1000 still takes the line at 1250;
        // 1261 is past 1260, so that line opens a new file and the earlier one becomes .old.
        EXPECT_TRUE(guard.admit("sig-before", 1250, 1250));
        EXPECT_TRUE(guard.admit("sig-after", 1261, 1261));
    }
    EXPECT_TRUE(std::filesystem::exists(folder.log() + ".old"));
    ReplayGuard again(100, folder.address(), Start::Existing, 1300);
    EXPECT_FALSE(again.admit("sig-before", 1250, 1300));
    EXPECT_FALSE(again.admit("sig-after", 1261, 1300));
    EXPECT_TRUE(again.admit("sig-new", 1300, 1300));
}

TEST(RequestCheck, AReplayGuardWithADamagedLogDoesNotStart) {
    const GuardFolder folder;
    // The bad line ends in a newline, so it does not count as cut by a crash, and the guard throws
    // instead of skipping it and forgetting signatures.
    std::ofstream(folder.log()) << "1360 sig-a\nnot a line\n";
    try {
        ReplayGuard guard(300, folder.address(), ReplayGuard::Start::Existing, 1000);
        ADD_FAILURE() << "started";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("is damaged (line 2)"), std::string::npos) << error.what();
    }
}

TEST(TextMembersTest, ReadsTheTextFieldsOfAnObjectNestedNoDeeperThanEightLevels) {
    using Outcome = TextMembers::Outcome;
    // The object itself is the first level, so nested(8) has seven arrays inside it, and nested(9)
    // goes one level past the limit.
    const auto nested = [](int levels) {
        return "{\"a\":\"1\",\"n\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    const struct {
        const char* name;
        std::string json;
        Outcome outcome;
        std::size_t fields;
    } cases[] = {
        {"text members", R"({"a":"1","b":"x y"})", Outcome::Read, 2},
        {"other members ignored", R"({"a":"1","n":2,"t":true,"o":{"b":"2"}})", Outcome::Read, 1},
        {"eight levels", nested(8), Outcome::Read, 1},
        {"nine levels", nested(9), Outcome::TooDeep, 0},
        {"unclosed brackets", std::string(40000, '['), Outcome::TooDeep, 0},
        {"an array", R"(["a"])", Outcome::Malformed, 0},
        {"a string", R"("a")", Outcome::Malformed, 0},
        {"broken", R"({"a":"1")", Outcome::Malformed, 0},
        {"trailing text", R"({"a":"1"} x)", Outcome::Malformed, 0},
    };
    for (const auto& c : cases) {
        const TextMembers read = readTextMembers(c.json);
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(read.fields.size(), c.fields) << c.name;
    }
    EXPECT_EQ(readTextMembers(R"({"a":"1","o":{"a":"2"}})").fields.at("a"), "1");
}

TEST(BusinessClockTest, AFixedClockStandsStillUntilAdvanced) {
    BusinessClock clock;
    clock.advance(100);
    // Fixing sets an absolute time, so the earlier 100 seconds are dropped; the day added later
    // does count: 1798106400 + 86400 = 1798192800.
    clock.fixAt(1798106400);
    EXPECT_EQ(clock.now(), 1798106400);
    clock.advance(86400);
    EXPECT_EQ(clock.now(), 1798192800);
}

TEST(Migrations, ApplyOnceAndInOrder) {
    auto db = SqliteDatabase::open(":memory:");
    const std::vector<std::string_view> scripts = {"CREATE TABLE a (x INTEGER);",
                                                   "INSERT INTO a VALUES (7);"};
    migrate(*db, scripts);
    // The second run must find both scripts already applied: creating the table again would fail,
    // and a repeated insert would make the count 2 and the sum 14.
    migrate(*db, scripts);
    auto rows = db->prepare("SELECT COUNT(*), SUM(x) FROM a");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.integer(0), 1);
    EXPECT_EQ(rows.integer(1), 7);
    EXPECT_EQ(db->schemaVersion(), 2);
}

TEST(Storage, PlaceholdersAreNumberedForPostgresOutsideQuotes) {
    const struct {
        const char* sql;
        const char* numbered;
        int count;
    } cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"a = ? AND b = ?", "a = $1 AND b = $2", 2},
        {"(?2 = '' OR kind = ?2) AND id = ?1", "($2 = '' OR kind = $2) AND id = $1", 2},
        {"x = '?' AND y = ? AND \"q?\" = 1", "x = '?' AND y = $1 AND \"q?\" = 1", 1},
        {"LIMIT ?6 OFFSET ?7", "LIMIT $6 OFFSET $7", 7},
    };
    for (const auto& c : cases) {
        // The count is the highest number used, not the number of marks: ?6 and ?7 give 7, and ?2
        // twice with ?1 gives 2. Starting at -1 shows that 0 is really written.
        int count = -1;
        EXPECT_EQ(PostgresDatabase::numberPlaceholders(c.sql, count), c.numbered) << c.sql;
        EXPECT_EQ(count, c.count) << c.sql;
    }
}

TEST(Storage, AddressesNameTheStoreAndNeverShowAPassword) {
    const auto file = DatabaseAddress::parse("sqlite:/var/lib/tolvar/tolvar.db");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->store, DatabaseAddress::Store::Sqlite);
    EXPECT_EQ(file->location, "/var/lib/tolvar/tolvar.db");
    const auto shared = DatabaseAddress::parse("postgresql://tolvar:s3cret@db:5432/tolvar?sslmode=require");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->store, DatabaseAddress::Store::Postgres);
    EXPECT_EQ(shared->display(), "postgresql://tolvar@db:5432/tolvar");
    EXPECT_EQ(DatabaseAddress::parse("postgres://db/x?password=s3cret")->display(), "postgres://db/x");
    for (const char* refused : {"", "sqlite:", "mysql://db/x", "/var/lib/tolvar.db", "postgresql://"})
        EXPECT_FALSE(DatabaseAddress::parse(refused)) << refused;
}

// An INTEGER PRIMARY KEY numbers its rows by itself in SQLite, and the identity column keeps that
// on PostgreSQL. BY DEFAULT still lets a script insert ids of its own.
TEST(Storage, MigrationsBecomeBigIntegersAndIdentitiesOnPostgres) {
    EXPECT_EQ(PostgresDatabase::adaptScriptText(
                  "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER NOT NULL, s TEXT);"),
              "CREATE TABLE t (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, n BIGINT NOT NULL, s "
              "TEXT);");
}

// A city is kept when its first two digits match the province last read, so 130200 goes under
// 130000. 130300 is skipped for want of a name, the carriage return is not part of the province's
// name, and the last line counts without a newline.
TEST(Places, ProvincesCollectTheCitiesBelowThemAndSkipWhatIsNotAPlace) {
    const auto provinces = parsePlaces(
        "# a comment\n"
        "130100\t石家庄市\n"  // before any province
        "130000\t河北省\r\n"
        "130100\t石家庄市\n"
        "\n"
        "140100\t太原市\n"  // another province's digits
        "130200\t唐山市\n"
        "130300\n"
        "110000\t北京市\n"
        "110100\t北京市");
    ASSERT_EQ(provinces.size(), 2u);
    EXPECT_EQ(provinces[0].place.code, "130000");
    EXPECT_EQ(provinces[0].place.name, "河北省");
    ASSERT_EQ(provinces[0].cities.size(), 2u);
    EXPECT_EQ(provinces[0].cities[1].name, "唐山市");
    ASSERT_EQ(provinces[1].cities.size(), 1u);
    EXPECT_EQ(provinces[1].cities[0].code, "110100");
}

}  // namespace
}  // namespace tolvar::server
