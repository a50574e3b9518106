#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Card numbers the reference service accepts (its banks' leading digits, a valid check digit), two
// per bank, for trying top-ups and withdrawals by hand and for the tour's sample data.
struct TestCard {
    const char* bank;
    const char* number;
};

inline constexpr TestCard kTestCards[] = {
    {"工商银行", "6222020012345678903"}, {"工商银行", "6212260012345678903"},
    {"农业银行", "6228480012345678903"}, {"农业银行", "6228450012345678909"},
    {"中国银行", "6216610012345678901"}, {"中国银行", "6216630012345678907"},
    {"建设银行", "6217000012345678907"}, {"建设银行", "6227000012345678906"},
    {"招商银行", "6225880012345678905"}, {"招商银行", "6214830012345678900"},
};

// One card of each bank, as "工商银行 6222020012345678903", for a developer trying the next top-up.
inline std::vector<std::string> oneTestCardPerBank() {
    std::vector<std::string> lines;
    std::string_view lastBank;
    for (const TestCard& card : kTestCards) {
        if (card.bank == lastBank) continue;
        lastBank = card.bank;
        lines.push_back(std::string(card.bank) + " " + card.number);
    }
    return lines;
}

}  // namespace host
