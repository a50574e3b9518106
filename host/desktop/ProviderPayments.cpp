/*
 * Posts an order and the chosen outcome to the provider as JSON and turns the reply into result
 * strings. payAtProvider() blocks until the reply or the timeout, so pay() runs it on a new thread
 * for each payment and calls deliver on that thread. The destructor sets ending_ and then joins
 * the workers through waitAll(), so a result that has not reached its delivery check by then is
 * dropped.
 */
#include "host/desktop/ProviderPayments.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iterator>

#include "core/bridge/PaymentBridge.h"
#include "engine/base/Log.h"

namespace host {
namespace {

constexpr long kTimeoutSeconds = 15;

// libcurl may hand over the body in several pieces. Returning fewer bytes than it gave would make
// it abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

std::string orderJson(const std::vector<std::string>& orderFields, const std::string& outcome) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Keys and values are paired by position, so orderFields must follow the order of
    // kPaymentOrderKeys. The shorter list ends the loop.
    for (std::size_t i = 0; i < std::size(tolvar::kPaymentOrderKeys) && i < orderFields.size(); ++i) {
        writer.Key(tolvar::kPaymentOrderKeys[i]);
        writer.String(orderFields[i].c_str(), static_cast<rapidjson::SizeType>(orderFields[i].size()));
    }
    writer.Key("outcome");
    writer.String(outcome.c_str(), static_cast<rapidjson::SizeType>(outcome.size()));
    writer.EndObject();
    return buffer.GetString();
}

// The HTTP status and body of the provider's answer; status 0 when nothing came back.
std::pair<long, std::string> post(const std::string& url, const std::string& json) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return {0, ""};
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying the text, so json has to stay alive until the
    // transfer is done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(json.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Transfers run on worker threads, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return {status, body};
}

const std::string& field(const std::vector<std::string>& orderFields, std::size_t index) {
    // Static, because a reference to it is returned for an index past the end.
    static const std::string none;
    return index < orderFields.size() ? orderFields[index] : none;
}

// A payment the provider never settled: the order's own number, amount and time, no bill.
PaymentResultStrings unreachable(const std::vector<std::string>& orderFields) {
    // Positions in orderFields, which have to stay in step with kPaymentOrderKeys.
    constexpr std::size_t kNoOrder = 0, kMoneyOrder = 8, kDtOrder = 15;
    return {"N",       field(orderFields, kNoOrder), field(orderFields, kMoneyOrder),
            "FAILURE", field(orderFields, kDtOrder), "无法连接支付服务，请稍后重试",
            ""};
}

}  // namespace

PaymentResultStrings payAtProvider(const std::string& webBase, const std::vector<std::string>& orderFields,
                                   const std::string& outcome) {
    const auto [status, body] = post(webBase + "/llpay/pay", orderJson(orderFields, outcome));
    rapidjson::Document answer;
    answer.Parse(body.c_str(), body.size());
    // FindMember needs an object, so valid JSON of another kind, such as an array, also counts as
    // no answer.
    if (status != 200 || answer.HasParseError() || !answer.IsObject()) {
        engine::logLine("payment provider: no usable answer (HTTP %ld)", status);
        return unreachable(orderFields);
    }
    PaymentResultStrings result;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto member = answer.FindMember(tolvar::kPaymentResultKeys[i]);
        // A member that is missing or not a string leaves its result empty.
        if (member != answer.MemberEnd() && member->value.IsString())
            result[i].assign(member->value.GetString(), member->value.GetStringLength());
    }
    return result;
}

ProviderPayments::~ProviderPayments() {
    ending_ = true;
    waitAll();
}

void ProviderPayments::pay(std::string webBase, std::vector<std::string> orderFields, std::string outcome,
                           std::function<void(const PaymentResultStrings&)> deliver) {
    const std::lock_guard lock(mutex_);
    // The strings are moved into the thread because the call returns before the worker is done
    // with them. The worker also reads ending_ through this, which is why the destructor joins it.
    workers_.emplace_back([this, webBase = std::move(webBase), orderFields = std::move(orderFields),
                           outcome = std::move(outcome), deliver = std::move(deliver)] {
        const PaymentResultStrings result = payAtProvider(webBase, orderFields, outcome);
        if (deliver && !ending_) deliver(result);
    });
}

void ProviderPayments::waitAll() {
    std::vector<std::thread> running;
    {
        // The threads are taken out under the lock and joined after it is released. Otherwise a
        // deliver that calls pay() would wait for the mutex while this waits for its thread.
        const std::lock_guard lock(mutex_);
        running.swap(workers_);
    }
    for (std::thread& worker : running) {
        if (worker.joinable()) worker.join();
    }
}

}  // namespace host
