#pragma once

#include <map>
#include <string>
#include <vector>

#include "Database.h"
#include "Money.h"

namespace tolvar::server {

struct Holding {
    std::int64_t id = 0;
    std::string creditId;
    std::int64_t period = 0;
    std::string rate;
    Cents origin = 0, red = 0, income = 0, paidIncome = 0;
    std::int64_t boughtAt = 0, valueDay = 0, endDay = 0;
    std::string state;

    Cents principal() const { return origin + red; }
    bool active() const { return state == "holding" || state == "redeeming"; }
    // What the holding still brings: the full income, or the reduced one once a redemption is under way.
    Cents expectedIncome() const {
        return state == "holding" ? income : state == "redeeming" ? paidIncome : 0;
    }
};

struct ProfitFigures {
    Cents paid = 0;      // income already credited
    Cents expected = 0;  // income still to come
    Cents invested = 0;  // principal of active holdings
    Cents accumulated() const { return paid + expected; }
};

std::vector<Holding> loadHoldings(Database& db, std::int64_t accountId);
// The holdings of the account with that mobile number in two steps, for a caller that sends the query
// with others before it knows the account (Database::sendWithNext).
Statement holdingsOfMobileQuery(Database& db, const std::string& mobileNo);
std::vector<Holding> readHoldings(Statement& rows);
ProfitFigures sumProfit(const std::vector<Holding>& holdings);
std::map<std::int64_t, ProfitFigures> profitByPeriod(const std::vector<Holding>& holdings);
// Interest of yesterday on the holdings that were earning all of yesterday.
Cents yesterdayIncome(const std::vector<Holding>& holdings, std::int64_t today);

}  // namespace tolvar::server
