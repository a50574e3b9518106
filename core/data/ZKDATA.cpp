/*
 * Keeps the user's record in static fields, moves it to and from the settings store, and files
 * each number's gesture lock in a separate map file. initZKData must run first: it sets the file
 * path and loads only the lock, the number and the service contact, and holds back saving of the
 * record until loadUserInfo, setUserNm or doLogout lifts that. The current lock goes to both
 * places, through saveMimaInfo to the file and through saveUserInfo to the store.
 */
#include "core/data/ZKDATA.h"

#include "engine/base/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"

namespace tolvar {
namespace {

constexpr const char* kMimaFileName = "MimaFile.xml";
constexpr const char* kMimaOnKey = "mimaOn";
constexpr const char* kMimaStrKey = "mimaStr";
// A remembered figure the record does not hold.
constexpr const char* kNoFigure = "0.00";

engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

engine::ValueMap readMimaFile(const std::string& path) {
    return engine::Files::shared().readValueMap(path);
}

bool writeMimaFile(const engine::ValueMap& map, const std::string& path) {
    if (engine::Files::shared().writeValueMap(map, path)) return true;
    engine::logLine("the gesture settings could not be written");
    return false;
}

// The value filed under one mobile number, so the file can hold the locks of several accounts.
engine::ValueMap mimaEntry(bool on, const std::string& digest) {
    return engine::ValueMap{{kMimaOnKey, engine::Value(on)}, {kMimaStrKey, engine::Value(digest)}};
}

}  // namespace

float ZKDATA::smsTime = 0;
bool ZKDATA::needUpdateInvest = true;

void ZKDATA::clearIdentity() {
    mobileNo_.clear();
    userNm_.clear();
    headPic_.clear();
    realNm_.clear();
    idCardNo_.clear();
    inviteCode_.clear();
    shareCode_.clear();
    serviceNum_.clear();
    serviceNm_.clear();
    bindBankCard_ = "N";
    hasTradePw_ = "N";
}

void ZKDATA::initZKData() {
    smsTime = 0;
    engine::Files& files = engine::Files::shared();
    mimaFilePath_ = files.writablePath() + kMimaFileName;
    engine::removeStaleTemporaries(mimaFilePath_);
    // On a first start an empty map is written. A failure is only logged, and start-up goes on.
    if (!files.exists(mimaFilePath_)) writeMimaFile({}, mimaFilePath_);

    clearIdentity();
    transFlag_ = false;
    expValue_.clear();
    avlAmt_.clear();

    // userNm_ stays empty here, so isLoginUser() is false and saveMimaInfo writes nothing until
    // the name is known, even when a number was stored.
    mimaOn_ = store().getBool("mimaOn", false);
    mimaStr_ = store().getString("mimaStr", "");
    mobileNo_ = store().getString("mobileNo", "");
    serviceNum_ = store().getString("serviceNo", "");
    serviceNm_ = store().getString("serviceNm", "");
    firstCharge_ = true;
    partlyLoaded_ = true;
}

bool ZKDATA::isLoginUser() {
    return !mobileNo_.empty() && !userNm_.empty();
}

bool ZKDATA::saveUserInfo() {
    // Answers true though nothing is written, so callers do not take the skipped save for a failed
    // one.
    if (partlyLoaded_) {
        engine::logLine("user info kept: the record waits for the gesture check");
        return true;
    }
    engine::logLine("user info saved...");
    engine::SettingsStore& s = store();
    // loadUserInfo must use the same keys, and two of them differ from their fields: avlAmt_ is
    // under "avlValue" and serviceNum_ under "serviceNo".
    s.setString("mobileNo", mobileNo_);
    s.setString("userNm", userNm_);
    s.setString("headPic", headPic_);
    s.setString("bindBankCard", bindBankCard_);
    s.setString("realNm", realNm_);
    s.setString("idCardNo", idCardNo_);
    s.setBool("mimaOn", mimaOn_);
    s.setString("mimaStr", mimaStr_);
    s.setBool("firstCharge", firstCharge_);
    s.setString("inviteCode", inviteCode_);
    s.setString("shareCode", shareCode_);
    s.setString("hasTradePw", hasTradePw_);
    s.setBool("transFlag", transFlag_);
    s.setString("expValue", expValue_);
    s.setString("avlValue", avlAmt_);
    s.setString("serviceNo", serviceNum_);
    s.setString("serviceNm", serviceNm_);
    if (s.flush()) return true;
    engine::logLine("the user record could not be written");
    return false;
}

// The gesture lock is not read here; it comes from initZKData or loadMimaInfo. Missing keys get
// defaults, except that a missing firstCharge keeps the value in memory.
void ZKDATA::loadUserInfo() {
    engine::SettingsStore& s = store();
    mobileNo_ = s.getString("mobileNo", "");
    userNm_ = s.getString("userNm", "");
    headPic_ = s.getString("headPic", "");
    bindBankCard_ = s.getString("bindBankCard", "");
    realNm_ = s.getString("realNm", "");
    idCardNo_ = s.getString("idCardNo", "");
    firstCharge_ = s.getBool("firstCharge", firstCharge_);
    inviteCode_ = s.getString("inviteCode", "");
    shareCode_ = s.getString("shareCode", "");
    hasTradePw_ = s.getString("hasTradePw", "N");
    transFlag_ = s.getBool("transFlag", false);
    expValue_ = s.getString("expValue", kNoFigure);
    avlAmt_ = s.getString("avlValue", kNoFigure);
    serviceNum_ = s.getString("serviceNo", "");
    serviceNm_ = s.getString("serviceNm", "");
    partlyLoaded_ = false;
}

bool ZKDATA::doLogout() {
    // Must precede clearIdentity: the entry is filed under mobileNo_ and written only while number
    // and name are both set.
    const bool gestureSaved = saveMimaInfo();
    clearIdentity();
    mimaOn_ = false;
    mimaStr_.clear();
    // What this account last saw is no measure for the next one: its marks start as on a new device.
    transFlag_ = false;
    expValue_ = kNoFigure;
    avlAmt_ = kNoFigure;
    // Without this, a logout before the record is loaded would skip the save below and leave the
    // old user in the store.
    partlyLoaded_ = false;
    // saveUserInfo stands first so that the record is written even when the gesture file failed.
    return saveUserInfo() && gestureSaved;
}

bool ZKDATA::saveMimaInfo() {
    if (!isLoginUser()) return true;
    engine::ValueMap map = readMimaFile(mimaFilePath_);
    // emplace keeps an existing entry, so the old one has to go first or the new settings would be
    // lost.
    map.erase(mobileNo_);
    map.emplace(mobileNo_, mimaEntry(mimaOn_, mimaStr_));
    return writeMimaFile(map, mimaFilePath_);
}

bool ZKDATA::storeMimaSettings(bool on, const std::string& digest) {
    const bool wasOn = mimaOn_;
    const std::string wasDigest = mimaStr_;
    mimaOn_ = on;
    mimaStr_ = digest;
    if (saveMimaInfo() && saveUserInfo()) return true;
    mimaOn_ = wasOn;
    mimaStr_ = wasDigest;
    // One of the two writes may have gone through; the lock must not differ between them.
    saveMimaInfo();
    saveUserInfo();
    return false;
}

void ZKDATA::loadMimaInfo() {
    if (mimaFilePath_.empty()) return;
    const engine::ValueMap map = readMimaFile(mimaFilePath_);
    const auto entry = map.find(mobileNo_);
    if (entry == map.end()) return;
    const engine::ValueMap& settings = entry->second.asMap();
    const auto on = settings.find(kMimaOnKey);
    const auto digest = settings.find(kMimaStrKey);
    // An entry is always written whole; a damaged one leaves the current settings alone.
    if (on == settings.end() || digest == settings.end()) return;
    mimaOn_ = on->second.asBool(false);
    mimaStr_ = digest->second.asString("");
}

// Files the current lock under the new number, replacing an entry already there, and leaves
// changing mobileNo_ to the caller. With an empty map there is no entry to move: nothing is
// written and the answer is true.
bool ZKDATA::exchangeMimaInfo(const std::string& newMobileNo) {
    engine::ValueMap map = readMimaFile(mimaFilePath_);
    if (map.empty()) return true;
    // Erasing before inserting lets both numbers be the same, as when clearMimaInfo calls; the
    // other order would delete the entry just made.
    map.erase(mobileNo_);
    map.insert_or_assign(newMobileNo, engine::Value(mimaEntry(mimaOn_, mimaStr_)));
    return writeMimaFile(map, mimaFilePath_);
}

bool ZKDATA::clearMimaInfo() {
    if (mobileNo_.empty()) return true;
    mimaOn_ = false;
    mimaStr_.clear();
    return exchangeMimaInfo(mobileNo_);
}

}  // namespace tolvar
