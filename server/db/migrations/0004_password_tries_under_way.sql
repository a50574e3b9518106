-- Password tries being compared are counted apart from the wrong ones, so that right passwords sent
-- together never add up to a lock; the time of the newest lets tries a crash left behind expire.
ALTER TABLE accounts ADD COLUMN login_tries_under_way INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN login_tries_taken_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN trade_tries_under_way INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN trade_tries_taken_at INTEGER NOT NULL DEFAULT 0;
