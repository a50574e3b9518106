#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace tolvar {

// The signed-in user's record and the per-number gesture-lock settings, shared by every screen.
// The record persists in the engine's settings store, the gesture settings in "MimaFile.xml" in the
// writable directory. Main thread only.
class ZKDATA {
  public:
    ZKDATA() = delete;

    static void initZKData();
    // The writers return false when the disk refused the write (a read-only or full data folder);
    // the values in memory stay as they were set.
    static bool saveUserInfo();
    static void loadUserInfo();
    static bool doLogout();
    static bool saveMimaInfo();
    static void loadMimaInfo();
    static bool exchangeMimaInfo(const std::string& newMobileNo);
    static bool clearMimaInfo();

    // Sets the gesture lock and its digest and writes them to the gesture file and the user record
    // at once. When the disk refuses either write, the lock goes back to what it was, in memory and
    // as far as the disk allows on disk, and the result is false: the caller then shows the lock as
    // stored and says it could not be saved.
    static bool storeMimaSettings(bool on, const std::string& digest);

    // Mobile number and user name both known.
    static bool isLoginUser();

    static const std::string& getMobileNo() { return mobileNo_; }
    static void setMobileNo(const std::string& value) { mobileNo_ = value; }
    static const std::string& getUserNm() { return userNm_; }
    // A sign-in: from now on memory holds the whole record.
    static void setUserNm(const std::string& value) {
        userNm_ = value;
        partlyLoaded_ = false;
    }
    static const std::string& getHeadPic() { return headPic_; }
    static void setHeadPic(const std::string& value) { headPic_ = value; }
    // True only for "Y".
    static bool didBindBankCard() { return bindBankCard_ == "Y"; }
    static void setBindBankCard(const std::string& value) { bindBankCard_ = value; }
    static const std::string& getRealNm() { return realNm_; }
    static void setRealNm(const std::string& value) { realNm_ = value; }
    static const std::string& getIdCardNo() { return idCardNo_; }
    static void setIdCardNo(const std::string& value) { idCardNo_ = value; }
    static bool isMimaOn() { return mimaOn_; }
    static void setMimaOn(bool value) { mimaOn_ = value; }
    // The stored pattern digest (see GestureDigest.h), "" when no pattern is set.
    static const std::string& getMimaStr() { return mimaStr_; }
    static void setMimaStr(const std::string& value) { mimaStr_ = value; }
    static bool isFirstCharge() { return firstCharge_; }
    static const std::string& getInviteCode() { return inviteCode_; }
    static void setInviteCode(const std::string& value) { inviteCode_ = value; }
    static const std::string& getShareCode() { return shareCode_; }
    static void setShareCode(const std::string& value) { shareCode_ = value; }
    static const std::string& getHasTradePw() { return hasTradePw_; }
    static void setHasTradePw(const std::string& value) { hasTradePw_ = value; }
    static bool getTransFlag() { return transFlag_; }
    static void setTransFlag(const bool& value) { transFlag_ = value; }
    static const std::string& getExpValue() { return expValue_; }
    static void setExpValue(const std::string& value) { expValue_ = value; }
    static const std::string& getAvlAmt() { return avlAmt_; }
    static void setAvlAmt(const std::string& value) { avlAmt_ = value; }
    static const std::string& getServiceNum() { return serviceNum_; }
    static void setServiceNum(const std::string& value) { serviceNum_ = value; }
    static const std::string& getServiceNm() { return serviceNm_; }
    static void setServiceNm(const std::string& value) { serviceNm_ = value; }

    // The product list the home screen loaded: one int-keyed map per product, in the service's order.
    static std::vector<engine::Value>& getInvestInfo() { return investInfo_; }
    // The full path of "MimaFile.xml"; empty before initZKData.
    static const std::string& getMimaFilePath() { return mimaFilePath_; }

    // Money moved on the account (a top-up, withdrawal, purchase or redemption went through): the
    // count goes up, and every screen showing the service's figures asks for them again when it is
    // next revealed (ZKLayer::refreshFigures). Not saved: a fresh start asks for everything anyway.
    static void noteMoneyMoved() { ++moneyMoves_; }
    static unsigned getMoneyMoves() { return moneyMoves_; }

    // Seconds left of the SMS code countdown, shared by every SMS code panel; never below 0.
    static float smsTime;
    // The home screen reloads its product list while this is true.
    static bool needUpdateInvest;

  private:
    // The fields that say who is logged in, back to their logged-out values.
    static void clearIdentity();

    // From start-up until the record is loaded, a sign-in or a logout, memory holds the gesture lock
    // and the number but not who is signed in; saving then would write that over the stored record.
    static inline bool partlyLoaded_ = false;

    static inline unsigned moneyMoves_ = 0;
    static inline std::string mobileNo_;
    static inline std::string userNm_;
    static inline std::string headPic_;
    static inline std::string bindBankCard_ = "N";
    static inline std::string realNm_;
    static inline std::string idCardNo_;
    static inline bool mimaOn_ = false;
    static inline std::string mimaStr_;
    static inline bool firstCharge_ = true;
    static inline std::string inviteCode_;
    static inline std::string shareCode_;
    static inline std::string hasTradePw_ = "N";
    static inline bool transFlag_ = false;
    static inline std::string expValue_;
    static inline std::string avlAmt_;
    static inline std::string serviceNum_;
    static inline std::string serviceNm_;
    static inline std::vector<engine::Value> investInfo_;
    static inline std::string mimaFilePath_;
};

}  // namespace tolvar
