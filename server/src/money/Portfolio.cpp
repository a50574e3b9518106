#include "Portfolio.h"

namespace tolvar::server {
namespace {

void add(ProfitFigures& figures, const Holding& holding) {
    if (!holding.active()) figures.paid += holding.paidIncome;
    figures.expected += holding.expectedIncome();
    if (holding.active()) figures.invested += holding.principal();
}

constexpr const char* kHoldingColumns =
    "SELECT h.id, h.credit_id, h.period, h.rate, h.origin_cents, h.red_cents, h.income_cents, "
    "h.paid_income_cents, h.bought_at, h.value_day, h.end_day, h.state FROM holdings AS h ";
constexpr const char* kNewestHoldingFirst = " ORDER BY h.bought_at DESC, h.id DESC";

}  // namespace

std::vector<Holding> loadHoldings(Database& db, std::int64_t accountId) {
    static const std::string sql =
        std::string(kHoldingColumns) + "WHERE h.account_id = ?" + kNewestHoldingFirst;
    auto rows = db.prepare(sql);
    rows.bind(1, accountId);
    return readHoldings(rows);
}

Statement holdingsOfMobileQuery(Database& db, const std::string& mobileNo) {
    static const std::string sql = std::string(kHoldingColumns) +
                                   "JOIN accounts AS a ON a.id = h.account_id WHERE a.mobile_no = ?" +
                                   kNewestHoldingFirst;
    auto rows = db.prepare(sql);
    rows.bind(1, mobileNo);
    return rows;
}

std::vector<Holding> readHoldings(Statement& rows) {
    std::vector<Holding> holdings;
    while (rows.step()) {
        Holding holding;
        holding.id = rows.integer(0);
        holding.creditId = rows.text(1);
        holding.period = rows.integer(2);
        holding.rate = rows.text(3);
        holding.origin = rows.integer(4);
        holding.red = rows.integer(5);
        holding.income = rows.integer(6);
        holding.paidIncome = rows.integer(7);
        holding.boughtAt = rows.integer(8);
        holding.valueDay = rows.integer(9);
        holding.endDay = rows.integer(10);
        holding.state = rows.text(11);
        holdings.push_back(std::move(holding));
    }
    return holdings;
}

ProfitFigures sumProfit(const std::vector<Holding>& holdings) {
    ProfitFigures figures;
    for (const auto& holding : holdings)
        add(figures, holding);
    return figures;
}

std::map<std::int64_t, ProfitFigures> profitByPeriod(const std::vector<Holding>& holdings) {
    std::map<std::int64_t, ProfitFigures> byPeriod;
    for (const auto& holding : holdings)
        add(byPeriod[holding.period], holding);
    return byPeriod;
}

Cents yesterdayIncome(const std::vector<Holding>& holdings, std::int64_t today) {
    const std::int64_t yesterday = today - 1;
    Cents sum = 0;
    for (const auto& holding : holdings)
        if (holding.state == "holding" && holding.valueDay <= yesterday && yesterday < holding.endDay)
            sum += interest(holding.principal(), holding.rate, 1);
    return sum;
}

}  // namespace tolvar::server
