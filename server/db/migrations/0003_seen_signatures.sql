-- The replay guard remembers signatures instead of (rn, ts) pairs: the signature covers the sorted
-- values without their names, so moving values between parameters (rn among them) made a new pair
-- for the same signed request. The pairs seen so far cannot become signatures and are dropped: a
-- live service being upgraded stays stopped for the window (five minutes) before it starts again.
DROP TABLE seen_requests;
CREATE TABLE seen_requests (
    signature   TEXT NOT NULL PRIMARY KEY,
    expires_at  INTEGER NOT NULL
);
CREATE INDEX seen_requests_by_expiry ON seen_requests(expires_at);
