-- Accounts, verification state, products, holdings, money movements and reference data.
-- Money is held in integer cents; times are epoch seconds of the business clock.

CREATE TABLE advisers (
    id            INTEGER PRIMARY KEY,
    service_code  TEXT NOT NULL UNIQUE,
    name          TEXT NOT NULL,
    phone         TEXT NOT NULL
);

CREATE TABLE accounts (
    id                  INTEGER PRIMARY KEY,
    mobile_no           TEXT NOT NULL UNIQUE,
    user_name           TEXT NOT NULL UNIQUE,
    password_hash       TEXT NOT NULL,
    trade_password_hash TEXT,
    real_name           TEXT,
    id_card_no          TEXT UNIQUE,
    share_code          TEXT NOT NULL UNIQUE,
    used_share_code     TEXT,
    adviser_id          INTEGER REFERENCES advisers(id),
    client_side         TEXT NOT NULL DEFAULT '',
    balance_cents       INTEGER NOT NULL DEFAULT 0 CHECK (balance_cents >= 0),
    login_failures      INTEGER NOT NULL DEFAULT 0,
    login_locked_until  INTEGER NOT NULL DEFAULT 0,
    trade_failures      INTEGER NOT NULL DEFAULT 0,
    trade_locked_until  INTEGER NOT NULL DEFAULT 0,
    trade_verified_at   INTEGER NOT NULL DEFAULT 0,
    created_at          INTEGER NOT NULL
);

CREATE TABLE identity_attempts (
    account_id  INTEGER NOT NULL REFERENCES accounts(id),
    at          INTEGER NOT NULL
);
CREATE INDEX identity_attempts_by_account ON identity_attempts(account_id, at);

-- One live code per number and business type; only a keyed hash of the code is kept.
CREATE TABLE sms_codes (
    mobile_no    TEXT NOT NULL,
    busi_type    TEXT NOT NULL,
    code_hash    TEXT NOT NULL,
    sent_at      INTEGER NOT NULL,
    expires_at   INTEGER NOT NULL,
    failures     INTEGER NOT NULL DEFAULT 0,
    verified_at  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (mobile_no, busi_type)
);

CREATE TABLE banks (
    code         TEXT PRIMARY KEY,
    name         TEXT NOT NULL,
    limit_wan    INTEGER NOT NULL
);

CREATE TABLE bank_bins (
    prefix     TEXT PRIMARY KEY,
    bank_code  TEXT NOT NULL REFERENCES banks(code)
);

CREATE TABLE cards (
    account_id     INTEGER PRIMARY KEY REFERENCES accounts(id),
    card_no        TEXT NOT NULL,
    bank_code      TEXT NOT NULL REFERENCES banks(code),
    province_code  TEXT NOT NULL DEFAULT '',
    city_code      TEXT NOT NULL DEFAULT '',
    branch_name    TEXT NOT NULL DEFAULT '',
    bound_at       INTEGER NOT NULL
);

CREATE TABLE provinces (
    code  TEXT PRIMARY KEY,
    name  TEXT NOT NULL,
    seq   INTEGER NOT NULL
);

CREATE TABLE cities (
    code           TEXT PRIMARY KEY,
    province_code  TEXT NOT NULL REFERENCES provinces(code),
    name           TEXT NOT NULL,
    seq            INTEGER NOT NULL
);

-- Rates are percentages written as decimal text ("7.5"); tier bounds in units of 10,000 yuan.
CREATE TABLE products (
    pid          TEXT PRIMARY KEY,
    period       INTEGER NOT NULL,
    low_rate     TEXT NOT NULL,
    mid_rate     TEXT NOT NULL,
    high_rate    TEXT NOT NULL,
    low_bound    INTEGER NOT NULL,
    high_bound   INTEGER NOT NULL,
    total_cents  INTEGER NOT NULL,
    sold_cents   INTEGER NOT NULL DEFAULT 0 CHECK (sold_cents >= 0 AND sold_cents <= total_cents),
    seq          INTEGER NOT NULL
);

-- state: 'holding', 'redeeming', 'redeemed', 'matured'.
CREATE TABLE holdings (
    id                INTEGER PRIMARY KEY,
    credit_id         TEXT NOT NULL UNIQUE,
    account_id        INTEGER NOT NULL REFERENCES accounts(id),
    pid               TEXT NOT NULL REFERENCES products(pid),
    period            INTEGER NOT NULL,
    rate              TEXT NOT NULL,
    origin_cents      INTEGER NOT NULL,
    red_cents         INTEGER NOT NULL,
    income_cents      INTEGER NOT NULL,
    bought_at         INTEGER NOT NULL,
    value_day         INTEGER NOT NULL,
    end_day           INTEGER NOT NULL,
    state             TEXT NOT NULL,
    redeem_applied_at INTEGER NOT NULL DEFAULT 0,
    redeem_due_at     INTEGER NOT NULL DEFAULT 0,
    paid_income_cents INTEGER NOT NULL DEFAULT 0,
    settled_at        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX holdings_by_account ON holdings(account_id, state);

-- Experience money. state: '0' usable, '1' used, '4' expired.
CREATE TABLE reds (
    id           INTEGER PRIMARY KEY,
    account_id   INTEGER NOT NULL REFERENCES accounts(id),
    name         TEXT NOT NULL,
    amount_cents INTEGER NOT NULL,
    state        TEXT NOT NULL,
    expires_at   INTEGER NOT NULL,
    created_at   INTEGER NOT NULL,
    holding_id   INTEGER REFERENCES holdings(id)
);
CREATE INDEX reds_by_account ON reds(account_id);

-- kind: C recharge, T withdrawal, B buy, R redemption, F withdrawal fee.
-- cash_cents is the signed change of the balance, trade_cents the signed amount shown as the trade.
CREATE TABLE movements (
    id          INTEGER PRIMARY KEY,
    account_id  INTEGER NOT NULL REFERENCES accounts(id),
    kind        TEXT NOT NULL,
    title       TEXT NOT NULL,
    cash_cents  INTEGER NOT NULL,
    trade_cents INTEGER NOT NULL,
    status      TEXT NOT NULL DEFAULT '',
    is_red      TEXT NOT NULL DEFAULT 'N',
    period      INTEGER NOT NULL DEFAULT 0,
    holding_id  INTEGER REFERENCES holdings(id),
    settle_at   INTEGER NOT NULL DEFAULT 0,
    created_at  INTEGER NOT NULL
);
CREATE INDEX movements_by_account ON movements(account_id, created_at);

-- Top-up orders; state: 'created', 'paid'.
CREATE TABLE orders (
    no_order      TEXT PRIMARY KEY,
    account_id    INTEGER NOT NULL REFERENCES accounts(id),
    dt_order      TEXT NOT NULL,
    amount_cents  INTEGER NOT NULL,
    card_no       TEXT NOT NULL,
    bank_code     TEXT NOT NULL,
    state         TEXT NOT NULL,
    oid_paybill   TEXT NOT NULL DEFAULT '',
    created_at    INTEGER NOT NULL,
    valid_until   INTEGER NOT NULL,
    paid_at       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX orders_by_account ON orders(account_id);

CREATE TABLE settings (
    name   TEXT PRIMARY KEY,
    value  TEXT NOT NULL
);
