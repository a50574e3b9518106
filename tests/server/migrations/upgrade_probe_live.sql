-- live: safe
-- The upgrade tests' next version: a column older instances do not name and a table they do not use,
-- so they keep working while instances are replaced one at a time.
ALTER TABLE accounts ADD COLUMN upgrade_note TEXT;
CREATE TABLE upgrade_probe (
    id    INTEGER PRIMARY KEY,
    note  TEXT NOT NULL
);
