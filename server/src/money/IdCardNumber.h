#pragma once

#include <optional>
#include <string>

namespace tolvar::server {

struct BirthDate {
    int year;
    int month;
    int day;
};

// The birth date of an 18-character national ID number whose check character is right, or nullopt.
std::optional<BirthDate> validIdCardBirthDate(const std::string& idCardNo);
// The first two digits name a province-level region that issues ID numbers.
bool hasKnownRegion(const std::string& idCardNo);
bool isAdultOn(const BirthDate& birth, int year, int month, int day);
// Valid UTF-8 of at most 10 characters, Chinese characters (at least two) and middle dots, as the
// app's name field accepts.
bool isAcceptableRealName(const std::string& name);

}  // namespace tolvar::server
