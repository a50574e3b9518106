#include "Products.h"

namespace tolvar::server {
namespace {

constexpr const char* kProductColumns =
    "SELECT pid, period, low_rate, mid_rate, high_rate, low_bound, high_bound, total_cents, sold_cents "
    "FROM products ";

Product readProduct(const Statement& row) {
    Product product;
    product.pid = row.text(0);
    product.period = row.integer(1);
    product.lowRate = row.text(2);
    product.midRate = row.text(3);
    product.highRate = row.text(4);
    product.lowBound = row.integer(5);
    product.highBound = row.integer(6);
    product.total = row.integer(7);
    product.sold = row.integer(8);
    return product;
}

}  // namespace

const std::string& Product::rateFor(std::int64_t yuan) const {
    if (yuan < lowBound * 10000) return lowRate;
    if (yuan < highBound * 10000) return midRate;
    return highRate;
}

std::vector<Product> listProducts(Database& db) {
    std::vector<Product> products;
    auto rows = db.prepare(std::string(kProductColumns) + "ORDER BY seq");
    while (rows.step())
        products.push_back(readProduct(rows));
    return products;
}

std::optional<Product> findProduct(Database& db, const std::string& pid) {
    auto row = db.prepare(std::string(kProductColumns) + "WHERE pid = ?");
    row.bind(1, pid);
    if (!row.step()) return std::nullopt;
    return readProduct(row);
}

}  // namespace tolvar::server
