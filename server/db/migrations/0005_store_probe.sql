-- The health check writes its one row here every second, so that while writes fail (a full disk, an
-- I/O error) the service says so, and says it is well again once one succeeds.
-- live: safe
CREATE TABLE store_probe (
    id         INTEGER PRIMARY KEY,
    probed_at  INTEGER NOT NULL
);
