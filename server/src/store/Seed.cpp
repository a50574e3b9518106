#include "Seed.h"

#include <string>

#include "Places.h"

namespace tolvar::server {
namespace {

struct SeedProduct {
    const char* pid;
    int period;
    const char *low, *mid, *high;
    std::int64_t totalYuan;
};

struct SeedBank {
    const char* code;
    const char* name;
    int limitWan;
    const char* prefixes[3];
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

// Every start brings the places up to the committed file, so an older database gets new ones too; rows
// already right are not written, so a start beside running instances conflicts with none of their reads.
void seedPlaces(Database& db) {
    int seq = 0;
    for (const Province& province : parsePlaces(embeddedPlaces())) {
        db.prepare(
              "INSERT INTO provinces (code, name, seq) VALUES (?, ?, ?) "
              "ON CONFLICT (code) DO UPDATE SET name = excluded.name, seq = excluded.seq "
              "WHERE provinces.name <> excluded.name OR provinces.seq <> excluded.seq")
            .bindAll(province.place.code, province.place.name, ++seq)
            .run();
        int citySeq = 0;
        for (const Place& city : province.cities)
            db.prepare(
                  "INSERT INTO cities (code, province_code, name, seq) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT (code) DO UPDATE SET province_code = excluded.province_code, "
                  "name = excluded.name, seq = excluded.seq WHERE cities.province_code <> "
                  "excluded.province_code "
                  "OR cities.name <> excluded.name OR cities.seq <> excluded.seq")
                .bindAll(city.code, province.place.code, city.name, ++citySeq)
                .run();
    }
}

}  // namespace

void seedIfEmpty(Database& db) {
    WriteTransaction transaction(db);
    seedPlaces(db);
    {
        auto existing = db.prepare("SELECT COUNT(*) FROM products");
        if (existing.step() && existing.integer(0) > 0) {
            transaction.commit();
            return;
        }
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
    db.prepare("INSERT INTO advisers (service_code, name, phone) VALUES ('8801', '李明', '13900008801')")
        .run();
    transaction.commit();
}

}  // namespace tolvar::server
