/*
 * Carries GET requests over libcurl on worker threads. start() copies the URL into a task and
 * posts it to one of two lanes, and the worker runs perform(), which borrows an easy handle from
 * the pool, makes one blocking transfer, returns the handle and passes the result to `finish`. A
 * refusal or failure is reported as status 0 with an error text. The running transfers share
 * closing_, which the destructor sets before the lanes are joined, so that their progress callback
 * ends them.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>

namespace engine {
namespace {

struct BodySink {
    std::string body;
    std::size_t limit = 0;
    bool overflowed = false;
};

// The size is checked before anything is appended, so the body never grows past the limit. With
// limit 10 and 8 bytes held, a piece of 2 is taken, while a piece of 3 sets `overflowed`, which
// lets perform() tell this abort from other write errors.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<BodySink*>(target);
    const std::size_t bytes = size * count;
    if (sink->body.size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0;  // a short count makes libcurl abort the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

// libcurl calls this regularly during a transfer, also while no data arrives, and a non-zero
// return aborts it.
int abortWhenClosing(void* closing, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(closing)->load() ? 1 : 0;
}

// The scheme in lower case when it is one we speak, else empty.
std::string webScheme(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return scheme == "http" || scheme == "https" ? scheme : std::string();
}

// libcurl takes several pins as one string separated by semicolons, so "A" and "B" become "A;B".
std::string joinPins(const std::vector<std::string>& pins) {
    std::string joined;
    for (const std::string& pin : pins) {
        if (!joined.empty()) joined += ';';
        joined += pin;
    }
    return joined;
}

// Global initialisation must come before any easy handle exists. The constructor calls this before
// a task can be posted, and the flag covers several transports.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlTransport::CurlTransport(CurlSettings settings)
    : settings_(std::move(settings)),
      pins_(joinPins(settings_.pinnedPublicKeys)),
      immediate_(settings_.immediateWorkers),
      queued_(1) {
    initCurlOnce();
}

CurlTransport::~CurlTransport() {
    // Members are destroyed after this body, so the flag is already up when the lanes join their
    // workers.
    closing_ = true;
}

CurlTransport::HandlePool::~HandlePool() {
    for (void* handle : idle_)
        curl_easy_cleanup(static_cast<CURL*>(handle));
}

void* CurlTransport::HandlePool::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            // The handle released last is taken first, as its connections are the likeliest to be
            // still open.
            void* handle = idle_.back();
            idle_.pop_back();
            return handle;
        }
    }
    // Runs outside the lock, so creating a handle holds up no other worker. The result may be
    // null, which perform() checks.
    return curl_easy_init();
}

void CurlTransport::HandlePool::release(void* handle) {
    std::lock_guard lock(mutex_);
    idle_.push_back(handle);
}

void CurlTransport::start(const HttpTransfer& transfer, HttpFinish finish) {
    TaskLane& lane = transfer.mode == HttpSendMode::Queued ? queued_ : immediate_;
    // The task may keep `this` because the lanes are members: their destructors run or cancel each
    // task before the transport is gone. A cancelled task still calls `finish`, as HttpTransport
    // demands.
    lane.post([this, url = transfer.url, finish = std::move(finish)](bool cancelled) {
        finish(cancelled ? HttpResult{0, {}, "transport closed"} : perform(url));
    });
}

HttpResult CurlTransport::perform(const std::string& url) {
    const std::string scheme = webScheme(url);
    if (scheme.empty()) return {0, {}, "unsupported URL: " + url};
    CURL* curl = static_cast<CURL*>(handles_.acquire());
    if (curl == nullptr) return {0, {}, "libcurl unavailable"};

    // Reset keeps the handle's live connections, which is what the pool is for.
    curl_easy_reset(curl);
    BodySink sink;
    sink.limit = settings_.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Time-outs must not use signals, since transfers run on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the scheme of the first URL: a request that starts as https cannot end
    // up on http, nor the other way round.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
    if (!pins_.empty()) curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pins_.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
    // This rejects an answer whose announced length is too large; collectBody catches those that
    // announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    // Progress callbacks are off by default, and without this line abortWhenClosing would never
    // run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenClosing);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &closing_);

    const CURLcode code = curl_easy_perform(curl);
    HttpResult result;
    // CURLE_OK means that an answer arrived, whatever its status: a 404 comes through here with
    // its body and no error text.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result.statusCode = static_cast<int>(status);
        result.body = std::move(sink.body);
    } else if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
    } else {
        // The buffer holds the more detailed message but may be left empty, hence the general text
        // as a fallback.
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
    // The handle must not point at this frame's buffers once it is back in the pool.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    handles_.release(curl);
    return result;
}

}  // namespace engine
