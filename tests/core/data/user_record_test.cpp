/*
 * Checks how ZKDATA keeps the user's record and the gesture lock across start, login, logout and
 * restart. The record goes to the settings store through saveUserInfo and comes back in two steps:
 * initZKData reads a few fields at start, loadUserInfo the rest. The gesture settings also live in
 * a separate file with one entry per mobile number, which is how they outlast a logout. ZKDATA,
 * the store and the file access are shared by the whole process, so each case first points them at
 * a new folder and resets fields left by the case before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data/ZKDATA.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "host/driver/TempFolder.h"

namespace tolvar {
namespace {

// Every case starts on a fresh device: an empty writable folder and settings store.
class UserRecordTest : public ::testing::Test {
  protected:
    // The order matters: both paths must point into the new folder before initZKData, which reads
    // the store. The setters clear values that an earlier case may have left in the static fields.
    void SetUp() override {
        folder_ = std::make_unique<testing_support::TempFolder>();
        // The gesture file's path is this path with "MimaFile.xml" put straight after it, hence
        // the slash at the end.
        engine::Files::shared().setWritablePath(folder_->path().string() + "/");
        engine::SettingsStore::shared().setFilePath(folder_->path().string() + "/settings.xml");
        ZKDATA::setUserNm("");
        ZKDATA::setTransFlag(false);
        ZKDATA::setExpValue("");
        ZKDATA::setAvlAmt("");
        ZKDATA::initZKData();
    }

    // Reads the file from disk, so the tests see what was really saved and not the fields ZKDATA
    // holds in memory.
    engine::ValueMap mimaFile() const {
        return engine::Files::shared().readValueMap(ZKDATA::getMimaFilePath());
    }

    // The shape of one entry in the gesture file; the entry's key there is the mobile number.
    static engine::ValueMap mimaEntry(bool on, const std::string& digest) {
        return {{"mimaOn", on}, {"mimaStr", digest}};
    }

    // A signed-in user's fields, as a login stores them. Restoring the number's gesture settings
    // is the login screen's part (its tests cover it); here the tests call loadMimaInfo themselves.
    static void signIn(const std::string& mobileNo, const std::string& userNm) {
        // The number alone does not count as a login; it is the user name that turns isLoginUser
        // true. The number picks the gesture entry.
        ZKDATA::setMobileNo(mobileNo);
        ZKDATA::setUserNm(userNm);
    }

    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

  private:
    // Held by the fixture so that the folder object lives until the case has ended.
    std::unique_ptr<testing_support::TempFolder> folder_;
};

TEST_F(UserRecordTest, FreshInstallHasAnEmptyGestureFileAndNoUser) {
    EXPECT_EQ(ZKDATA::getMimaFilePath(), engine::Files::shared().writablePath() + "MimaFile.xml");
    EXPECT_TRUE(engine::Files::shared().exists(ZKDATA::getMimaFilePath()));
    EXPECT_TRUE(mimaFile().empty());
    EXPECT_FALSE(ZKDATA::isLoginUser());
    EXPECT_FALSE(ZKDATA::didBindBankCard());
    EXPECT_EQ(ZKDATA::getHasTradePw(), "N");
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
    EXPECT_TRUE(ZKDATA::isFirstCharge());
    EXPECT_EQ(ZKDATA::smsTime, 0);
}

// The store holds a user name, yet after initZKData nobody is logged in: the name, the real name
// and the trade password flag wait for loadUserInfo.
TEST_F(UserRecordTest, StartReadsOnlyTheGestureNumberAndServiceFields) {
    store().setString("mobileNo", "13800000001");
    store().setString("userNm", "u1");
    store().setString("realNm", "张三");
    store().setBool("mimaOn", true);
    store().setString("mimaStr", "digest");
    store().setString("serviceNo", "400");
    store().setString("serviceNm", "王");
    store().setString("hasTradePw", "Y");
    ZKDATA::initZKData();
    EXPECT_EQ(ZKDATA::getMobileNo(), "13800000001");
    EXPECT_TRUE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "digest");
    EXPECT_EQ(ZKDATA::getServiceNum(), "400");
    EXPECT_EQ(ZKDATA::getServiceNm(), "王");
    EXPECT_EQ(ZKDATA::getUserNm(), "");
    EXPECT_EQ(ZKDATA::getRealNm(), "");
    EXPECT_EQ(ZKDATA::getHasTradePw(), "N");
    EXPECT_FALSE(ZKDATA::isLoginUser());

    ZKDATA::loadUserInfo();
    EXPECT_TRUE(ZKDATA::isLoginUser());
    EXPECT_EQ(ZKDATA::getRealNm(), "张三");
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y");
}

// A start sets the money fields to empty strings, not to "0.00". The zero amounts are what
// loadUserInfo and a logout leave behind.
TEST_F(UserRecordTest, ASecondBootInOneProcessForgetsThePreviousUsersMoneyFields) {
    ZKDATA::setTransFlag(true);
    ZKDATA::setExpValue("500.00");
    ZKDATA::setAvlAmt("1234.56");
    ZKDATA::initZKData();
    EXPECT_FALSE(ZKDATA::getTransFlag());
    EXPECT_EQ(ZKDATA::getExpValue(), "");
    EXPECT_EQ(ZKDATA::getAvlAmt(), "");
}

TEST_F(UserRecordTest, SavedRecordSurvivesARestart) {
    ZKDATA::setMobileNo("13800000002");
    ZKDATA::setUserNm("u2");
    ZKDATA::setHeadPic("pic");
    ZKDATA::setBindBankCard("Y");
    ZKDATA::setRealNm("李四");
    ZKDATA::setIdCardNo("110101199001011234");
    ZKDATA::setInviteCode("inv");
    ZKDATA::setShareCode("123456");
    ZKDATA::setHasTradePw("Y");
    ZKDATA::setTransFlag(true);
    ZKDATA::setExpValue("200.00");
    ZKDATA::setAvlAmt("12.50");
    ZKDATA::setServiceNum("13900000000");
    ZKDATA::setServiceNm("赵");
    ZKDATA::saveUserInfo();

    // Plays a restart: the store is reloaded, then the two loading steps run in the order of a
    // real start.
    store().reload();
    ZKDATA::initZKData();
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getMobileNo(), "13800000002");
    EXPECT_EQ(ZKDATA::getUserNm(), "u2");
    EXPECT_EQ(ZKDATA::getHeadPic(), "pic");
    EXPECT_TRUE(ZKDATA::didBindBankCard());
    EXPECT_EQ(ZKDATA::getRealNm(), "李四");
    EXPECT_EQ(ZKDATA::getIdCardNo(), "110101199001011234");
    EXPECT_EQ(ZKDATA::getInviteCode(), "inv");
    EXPECT_EQ(ZKDATA::getShareCode(), "123456");
    EXPECT_EQ(ZKDATA::getHasTradePw(), "Y");
    EXPECT_TRUE(ZKDATA::getTransFlag());
    EXPECT_EQ(ZKDATA::getExpValue(), "200.00");
    EXPECT_EQ(ZKDATA::getAvlAmt(), "12.50");
    EXPECT_EQ(ZKDATA::getServiceNum(), "13900000000");
    EXPECT_EQ(ZKDATA::getServiceNm(), "赵");
    // The available amount is stored under "avlValue", a name that differs from its getter and
    // setter. Renaming the key would lose the amounts already saved.
    EXPECT_EQ(store().getString("avlValue"), "12.50");
}

TEST_F(UserRecordTest, MissingKeysLoadTheirDefaults) {
    // Values other than the defaults are set first, so the defaults seen below can only come from
    // loadUserInfo and not from SetUp.
    ZKDATA::setHasTradePw("Y");
    ZKDATA::setBindBankCard("Y");
    ZKDATA::setTransFlag(true);
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getHasTradePw(), "N");
    EXPECT_FALSE(ZKDATA::didBindBankCard());
    EXPECT_FALSE(ZKDATA::getTransFlag());
    EXPECT_EQ(ZKDATA::getExpValue(), "0.00");
    EXPECT_EQ(ZKDATA::getAvlAmt(), "0.00");
    EXPECT_TRUE(ZKDATA::isFirstCharge());
}

TEST_F(UserRecordTest, LoadingTheRecordLeavesTheGestureFieldsAlone) {
    // Store and memory are given different values, so a load that touched the gesture fields would
    // show. Those are brought back by loadMimaInfo, from the file.
    store().setBool("mimaOn", true);
    store().setString("mimaStr", "stored");
    ZKDATA::setMimaOn(false);
    ZKDATA::setMimaStr("current");
    ZKDATA::loadUserInfo();
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "current");
}

TEST_F(UserRecordTest, LogoutKeepsTheGestureSettingsForTheNextLoginOnThisDevice) {
    signIn("13800000003", "u3");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-3");
    ZKDATA::setAvlAmt("5.00");
    // No saveMimaInfo comes before this: doLogout itself writes the entry for the number before it
    // clears the fields. Clearing first would save an empty lock.
    ZKDATA::doLogout();
    EXPECT_FALSE(ZKDATA::isLoginUser());
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
    EXPECT_EQ(ZKDATA::getHasTradePw(), "N");
    EXPECT_EQ(ZKDATA::getAvlAmt(), "0.00")
        << "the next account's marks are not measured by this one's figures";
    // The fallbacks "x" and true differ from the expected values, so these lines prove that logout
    // stored an empty number and false, and did not just leave the keys out.
    EXPECT_EQ(store().getString("mobileNo", "x"), "");
    EXPECT_FALSE(store().getBool("mimaOn", true));

    signIn("13800000003", "u3");
    EXPECT_FALSE(ZKDATA::isMimaOn()) << "signing in alone restores nothing";
    ZKDATA::loadMimaInfo();
    EXPECT_TRUE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "digest-3");
}

// The file still has the entry of the first number. Loading for a number without one must give off
// and empty, not the lock of whoever used the device before.
TEST_F(UserRecordTest, AnotherUserGetsNoGestureLockWithoutAnEntry) {
    signIn("13800000004", "u4");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-4");
    ZKDATA::doLogout();
    signIn("13800000005", "u5");
    ZKDATA::loadMimaInfo();
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
}

// With a number but no user name saveMimaInfo writes nothing. Once the name is set, the same call
// writes the entry under the number.
TEST_F(UserRecordTest, GestureSettingsAreSavedOnlyForALoggedInUser) {
    ZKDATA::setMobileNo("13800000006");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-6");
    ZKDATA::saveMimaInfo();
    EXPECT_TRUE(mimaFile().empty());

    ZKDATA::setUserNm("u6");
    ZKDATA::saveMimaInfo();
    EXPECT_EQ(mimaFile(), (engine::ValueMap{{"13800000006", mimaEntry(true, "digest-6")}}));
}

TEST_F(UserRecordTest, ExchangeMovesTheCurrentNumbersSettingsAndIgnoresAnEmptyFile) {
    ZKDATA::setMobileNo("13800000007");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-7");
    // Compares the raw text and not the parsed map, so even a rewrite with equal content would
    // have to match byte for byte.
    const auto before = engine::Files::shared().readString(ZKDATA::getMimaFilePath());
    ZKDATA::exchangeMimaInfo("13900000007");
    EXPECT_EQ(engine::Files::shared().readString(ZKDATA::getMimaFilePath()), before);

    ZKDATA::setUserNm("u7");
    ZKDATA::saveMimaInfo();
    ZKDATA::setMobileNo("13800000008");
    ZKDATA::setMimaStr("digest-8");
    ZKDATA::saveMimaInfo();
    // exchangeMimaInfo works on the current number, so it is set back to the first one before the
    // call. Afterwards the entry stands under the new number, the old key is gone and the other
    // number's entry is as it was.
    ZKDATA::setMobileNo("13800000007");
    ZKDATA::setMimaStr("digest-7");
    ZKDATA::exchangeMimaInfo("13900000007");
    EXPECT_EQ(mimaFile(), (engine::ValueMap{{"13900000007", mimaEntry(true, "digest-7")},
                                            {"13800000008", mimaEntry(true, "digest-8")}}));
}

// clearMimaInfo saves by itself and keeps the number's key, with the lock off and an empty digest,
// where one might expect the entry to be removed.
TEST_F(UserRecordTest, ClearingRewritesTheEntryAsOffAndEmpty) {
    signIn("13800000009", "u9");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-9");
    ZKDATA::saveMimaInfo();
    ZKDATA::clearMimaInfo();
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
    EXPECT_EQ(mimaFile(), (engine::ValueMap{{"13800000009", mimaEntry(false, "")}}));
}

// The text stops in the middle of a tag. It loads as no lock, and the next save replaces it with a
// valid file holding just the new entry.
TEST_F(UserRecordTest, BrokenGestureFileReadsAsEmpty) {
    ASSERT_TRUE(engine::Files::shared().writeString(ZKDATA::getMimaFilePath(), "<plist><dict><key>"));
    signIn("13800000010", "u10");
    ZKDATA::loadMimaInfo();
    EXPECT_FALSE(ZKDATA::isMimaOn());
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr("digest-10");
    ZKDATA::saveMimaInfo();
    EXPECT_EQ(mimaFile(), (engine::ValueMap{{"13800000010", mimaEntry(true, "digest-10")}}));
}

}  // namespace
}  // namespace tolvar
