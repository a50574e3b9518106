#include "Seed.h"

#include <string>

namespace tolvar::server {
namespace {

// Rates are decimal text, and the total is in whole yuan until the insert turns it into cents.
struct SeedProduct {
    const char* pid;
    int period;
    const char *low, *mid, *high;
    std::int64_t totalYuan;
};

// The prefixes have three fixed slots; nullptr marks one that is not used.
struct SeedBank {
    const char* code;
    const char* name;
    int limitWan;
    const char* prefixes[3];
};

struct SeedProvince {
    const char* code;
    const char* name;
    const char* cities[4][2];
};

constexpr SeedProduct kProducts[] = {
    {"P030", 30, "6.0", "6.5", "7.0", 5'000'000},
    {"P090", 90, "7.0", "7.5", "8.0", 10'000'000},
    {"P180", 180, "8.0", "8.5", "9.0", 10'000'000},
    {"P360", 360, "9.5", "10.0", "10.5", 20'000'000},
};

constexpr SeedBank kBanks[] = {
    {"01020000", "工商银行", 5, {"622202", "621226", nullptr}},
    {"01030000", "农业银行", 20, {"622848", "622845", nullptr}},
    {"01040000", "中国银行", 5, {"621661", "621663", nullptr}},
    {"01050000", "建设银行", 5, {"621700", "622700", nullptr}},
    {"03080000", "招商银行", 5, {"622588", "621483", nullptr}},
};

constexpr SeedProvince kProvinces[] = {
    {"110000", "北京市", {{"110100", "北京市"}}},
    {"310000", "上海市", {{"310100", "上海市"}}},
    {"440000", "广东省", {{"440100", "广州市"}, {"440300", "深圳市"}, {"440400", "珠海市"}}},
    {"330000", "浙江省", {{"330100", "杭州市"}, {"330200", "宁波市"}}},
    {"320000", "江苏省", {{"320100", "南京市"}, {"320500", "苏州市"}}},
    {"510000", "四川省", {{"510100", "成都市"}}},
};

}  // namespace

void seedIfEmpty(Database& db) {
    WriteTransaction transaction(db);
    {
        auto existing = db.prepare("SELECT COUNT(*) FROM products");
        if (existing.step() && existing.integer(0) > 0) return;
    }
    int seq = 0;
    for (const auto& product : kProducts)
        db.prepare(
              "INSERT INTO products (pid, period, low_rate, mid_rate, high_rate, low_bound, high_bound, "
              "total_cents, seq) VALUES (?, ?, ?, ?, ?, 3, 10, ?, ?)")
            .bindAll(product.pid, product.period, product.low, product.mid, product.high,
                     product.totalYuan * 100, ++seq)
            .run();
    for (const auto& bank : kBanks) {
        db.prepare("INSERT INTO banks (code, name, limit_wan) VALUES (?, ?, ?)")
            .bindAll(bank.code, bank.name, bank.limitWan)
            .run();
        for (const char* prefix : bank.prefixes)
            if (prefix)
                db.prepare("INSERT INTO bank_bins (prefix, bank_code) VALUES (?, ?)")
                    .bindAll(prefix, bank.code)
                    .run();
    }
    seq = 0;
    for (const auto& province : kProvinces) {
        db.prepare("INSERT INTO provinces (code, name, seq) VALUES (?, ?, ?)")
            .bindAll(province.code, province.name, ++seq)
            .run();
        int citySeq = 0;
        for (const auto& city : province.cities)
            if (city[0])
                db.prepare("INSERT INTO cities (code, province_code, name, seq) VALUES (?, ?, ?, ?)")
                    .bindAll(city[0], province.code, city[1], ++citySeq)
                    .run();
    }
    db.prepare("INSERT INTO advisers (service_code, name, phone) VALUES ('8801', '李明', '13900008801')")
        .run();
    transaction.commit();
}

}  // namespace tolvar::server
