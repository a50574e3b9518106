-- The upgrade tests' next version whose migration is not marked safe beside running instances: it
-- must wait until every instance of the version before has stopped.
CREATE TABLE upgrade_probe (
    id    INTEGER PRIMARY KEY,
    note  TEXT NOT NULL
);
