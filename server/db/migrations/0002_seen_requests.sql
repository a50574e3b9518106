-- Signed requests seen inside the acceptance window, shared by every instance, so that a captured
-- request works once. expires_at: the request's own time plus the window and a margin for the clocks
-- of several machines (epoch seconds of the real clock).
CREATE TABLE seen_requests (
    rn          TEXT NOT NULL,
    ts          TEXT NOT NULL,
    expires_at  INTEGER NOT NULL,
    PRIMARY KEY (rn, ts)
);
CREATE INDEX seen_requests_by_expiry ON seen_requests(expires_at);
