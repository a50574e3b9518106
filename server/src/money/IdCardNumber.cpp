#include "IdCardNumber.h"

#include <set>

#include "StoredText.h"

namespace tolvar::server {
namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The dot between the parts of a name written in Chinese characters, as in "阿依·买买提".
constexpr char32_t kMiddleDot = 0xB7;

// The unified ideographs, their extensions and compatibility forms.
bool isChineseCharacter(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F);
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<BirthDate> validIdCardBirthDate(const std::string& idCardNo) {
    if (idCardNo.size() != 18) return std::nullopt;
    for (int i = 0; i < 17; ++i)
        if (idCardNo[i] < '0' || idCardNo[i] > '9') return std::nullopt;
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (idCardNo[i] - '0') * kWeights[i];
    char last = idCardNo[17];
    if (last == 'x') last = 'X';
    if (last != kCheck[sum % 11]) return std::nullopt;

    const BirthDate birth{std::stoi(idCardNo.substr(6, 4)), std::stoi(idCardNo.substr(10, 2)),
                          std::stoi(idCardNo.substr(12, 2))};
    if (birth.year < 1900 || birth.month < 1 || birth.month > 12 || birth.day < 1 ||
        birth.day > daysInMonth(birth.year, birth.month))
        return std::nullopt;
    return birth;
}

bool hasKnownRegion(const std::string& idCardNo) {
    static const std::set<int> kRegions = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34,
                                           35, 36, 37, 41, 42, 43, 44, 45, 46, 50, 51, 52,
                                           53, 54, 61, 62, 63, 64, 65, 71, 81, 82};
    if (idCardNo.size() < 2 || idCardNo[0] < '0' || idCardNo[0] > '9' || idCardNo[1] < '0' ||
        idCardNo[1] > '9')
        return false;
    return kRegions.count((idCardNo[0] - '0') * 10 + (idCardNo[1] - '0')) != 0;
}

bool isAdultOn(const BirthDate& birth, int year, int month, int day) {
    int age = year - birth.year;
    if (month < birth.month || (month == birth.month && day < birth.day)) --age;
    return age >= 18;
}

bool isAcceptableRealName(const std::string& name) {
    const auto characters = decodeUtf8(name);
    if (!characters || characters->size() > 10) return false;
    int chinese = 0;
    for (const char32_t c : *characters) {
        if (isChineseCharacter(c)) {
            ++chinese;
        } else if (c != kMiddleDot) {
            return false;
        }
    }
    return chinese >= 2;
}

}  // namespace tolvar::server
