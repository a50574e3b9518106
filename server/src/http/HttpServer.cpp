#include "HttpServer.h"

#include "WorkPool.h"

// Before Asio: its awaitable uses std::exchange without including <utility>.
#include <atomic>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tolvar::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using beast::error_code;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

constexpr auto kAwait = asio::use_awaitable;

// Where a connection is in its life; only those with a whole request are left to finish at a stop.
enum class Phase { Waiting, Reading, Answering };

// Every open connection of a listener, counted per client address, and the means to close one.
class ConnectionRegistry {
  public:
    // Bytes a second of a request head or body that any real client keeps up with, on the slowest
    // mobile link.
    static constexpr double kSteadyPace = 1024;

    using Shut = std::function<void()>;

    // An id for the new connection, or nullopt when it must be refused.
    std::optional<std::uint64_t> admit(const std::string& address, const HttpLimits& limits, Shut shut) {
        std::lock_guard lock(mutex_);
        if (stopping_) return std::nullopt;
        auto& fromAddress = perAddress_[address];
        if (fromAddress >= limits.connectionsPerAddress) return std::nullopt;
        if (counted_ >= limits.connections && !closeFurthestBehind()) return std::nullopt;
        const std::uint64_t id = next_++;
        entries_.emplace(
            id, Entry{address, Phase::Waiting, std::chrono::steady_clock::now(), 0, std::move(shut)});
        ++fromAddress;
        ++counted_;
        return id;
    }

    // False when the connection is being closed: it must not go on to read or answer a request.
    // Waiting starts the wait for a request (after the accept or an answer), the time its progress is
    // measured from.
    bool enter(std::uint64_t id, Phase phase) {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_.at(id);
        if (entry.shutting) return false;
        entry.phase = phase;
        if (phase == Phase::Waiting) {
            entry.since = std::chrono::steady_clock::now();
            entry.received = 0;
        }
        return true;
    }

    // Bytes of its request the connection has sent.
    void received(std::uint64_t id, std::size_t bytes) {
        std::lock_guard lock(mutex_);
        entries_.at(id).received += bytes;
    }

    bool stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    void release(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(id);
        if (found == entries_.end()) return;
        uncount(found->second);
        entries_.erase(found);
        if (entries_.empty()) emptied_.notify_all();
    }

    // Refuses new connections and closes every one that has no whole request yet.
    void stopAll() {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [id, entry] : entries_)
            if (entry.phase != Phase::Answering) shut(entry);
    }

    void waitUntilEmpty(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        emptied_.wait_for(lock, limit, [&] { return entries_.empty(); });
    }

  private:
    struct Entry {
        std::string address;
        Phase phase;
        std::chrono::steady_clock::time_point since;
        std::size_t received;
        Shut close;
        bool shutting = false;
        bool counted = true;
    };

    // How far behind a client sending at kSteadyPace the connection is with its request: an idle one
    // by all the time it has waited, one dripping its request by nearly as much.
    static double secondsBehind(const Entry& entry, std::chrono::steady_clock::time_point now) {
        const double waited = std::chrono::duration<double>(now - entry.since).count();
        return waited - static_cast<double>(entry.received) / kSteadyPace;
    }

    // At the limit, the connection furthest behind with its request (for idle ones: the one idle the
    // longest) gives way to a new one; one whose request is being answered never does.
    bool closeFurthestBehind() {
        const auto now = std::chrono::steady_clock::now();
        Entry* furthest = nullptr;
        double furthestBehind = 0;
        for (auto& [id, entry] : entries_) {
            if (!entry.counted || entry.phase == Phase::Answering) continue;
            const double behind = secondsBehind(entry, now);
            if (!furthest || behind > furthestBehind) {
                furthest = &entry;
                furthestBehind = behind;
            }
        }
        if (!furthest) return false;
        shut(*furthest);
        uncount(*furthest);
        return true;
    }

    void shut(Entry& entry) {
        if (entry.shutting) return;
        entry.shutting = true;
        entry.close();
    }

    void uncount(Entry& entry) {
        if (!entry.counted) return;
        entry.counted = false;
        --counted_;
        const auto found = perAddress_.find(entry.address);
        if (--found->second == 0) perAddress_.erase(found);
    }

    std::mutex mutex_;
    std::condition_variable emptied_;
    std::map<std::uint64_t, Entry> entries_;
    std::map<std::string, std::size_t> perAddress_;
    std::size_t counted_ = 0;
    std::uint64_t next_ = 0;
    bool stopping_ = false;
};

using RequestParser = http::request_parser<http::string_body>;

bool expectsContinue(const http::request_header<>& head) {
    return beast::iequals(head[http::field::expect], "100-continue");
}

// The status a broken request is answered with, or 0 when the connection just ends (closed, timed
// out). A trailer or a chunk line that does not fit the buffer is as long as a head too large.
int refusalStatus(const error_code& error) {
    if (error == http::error::body_limit) return 413;
    if (error == http::error::header_limit || error == http::error::buffer_overflow) return 431;
    if (error == http::error::end_of_stream || error == http::error::partial_message) return 0;
    return error.category() == http::make_error_code(http::error::bad_target).category() ? 400 : 0;
}

// Each field of a head costs its own allocation, several times the bytes of a short one.
bool tooManyFields(const http::request_header<>& head, const HttpLimits& limits) {
    return static_cast<std::size_t>(std::distance(head.begin(), head.end())) > limits.headFields;
}

// 431 for a head of too many fields; 400 for one that a proxy in front could read otherwise: a
// Transfer-Encoding other than one "chunked" (the body's end would be in doubt), an HTTP/1.1 request
// without exactly one Host.
int refusalOfHead(const http::request_header<>& head, const HttpLimits& limits) {
    if (tooManyFields(head, limits)) return 431;
    const auto codings = head.equal_range(http::field::transfer_encoding);
    if (codings.first != codings.second &&
        (std::next(codings.first) != codings.second || !beast::iequals(codings.first->value(), "chunked")))
        return 400;
    if (head.version() == 11 && head.count(http::field::host) != 1) return 400;
    return 0;
}

// Closes a connection and takes it off the registry however its coroutine ends, by an exception too.
class ConnectionEnd {
  public:
    ConnectionEnd(beast::tcp_stream& socket, ConnectionRegistry& registry, std::uint64_t id)
        : socket_(socket), registry_(registry), id_(id) {}
    ~ConnectionEnd() {
        error_code ignored;
        socket_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close();
        registry_.release(id_);
    }
    ConnectionEnd(const ConnectionEnd&) = delete;
    ConnectionEnd& operator=(const ConnectionEnd&) = delete;

  private:
    beast::tcp_stream& socket_;
    ConnectionRegistry& registry_;
    std::uint64_t id_;
};

std::string describe(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception of an unknown type";
    }
}

}  // namespace

struct HttpServer::State {
    State(HttpLimits limitsGiven, std::size_t threads)
        : limits(limitsGiven), threadCount(threads == 0 ? 1 : threads) {}

    void answer(const HttpRequest& request, HttpResponse& response) const {
        const HttpHandler& handler = request.method == "GET"    ? routes.get
                                     : request.method == "POST" ? routes.post
                                                                : HttpHandler();
        if (!handler) {
            response.status = 405;
            return;
        }
        try {
            handler(request, response);
        } catch (const std::exception&) {
            response = HttpResponse();
            response.status = 500;
        }
    }

    // Runs the handler on the pool and resumes the connection on its own thread afterwards.
    asio::awaitable<void> answerOn(WorkPool& pool, const HttpRequest& request, HttpResponse& response) {
        co_await asio::async_initiate<decltype(kAwait), void()>(
            [&](auto resume) {
                asio::post(pool.executor(), [&, resume = std::move(resume)]() mutable {
                    answer(request, response);
                    asio::post(std::move(resume));
                });
            },
            kAwait);
    }

    // The methods this listener answers, for the Allow of a 405.
    std::string allowedMethods() const {
        std::string methods = routes.get ? "GET" : "";
        if (routes.post) methods += methods.empty() ? "POST" : ", POST";
        return methods;
    }

    void note(const std::string& line) const {
        if (log) log(line);
    }

    template <typename Stream>
    static auto& socketOf(Stream& stream) {
        return beast::get_lowest_layer(stream);
    }

    template <typename Stream>
    void admit(std::shared_ptr<Stream> stream, const std::string& address) {
        auto shut = [stream] { asio::post(stream->get_executor(), [stream] { socketOf(*stream).close(); }); };
        const auto id = registry.admit(address, limits, std::move(shut));
        if (!id) {
            socketOf(*stream).close();
            return;
        }
        // Whatever a connection's coroutine throws ends that connection alone.
        asio::co_spawn(stream->get_executor(), serve(stream, *id, address),
                       [this, address](const std::exception_ptr& fault) {
                           if (fault)
                               note("connection from " + address + " ended by a fault: " + describe(fault));
                       });
    }

    // Parses what `buffer` holds and reads more, until the parser has the head (`headOnly`) or the whole
    // request; every byte read counts as the connection's progress. The buffer's own limit bounds a
    // trailer and a chunk line as the parser's bounds the head and the body.
    template <typename Stream>
    asio::awaitable<error_code> parse(Stream& stream, std::uint64_t id, beast::flat_buffer& buffer,
                                      RequestParser& parser, bool headOnly) {
        for (;;) {
            if (headOnly ? parser.is_header_done() : parser.is_done()) co_return error_code();
            if (buffer.size() > 0) {
                error_code parsed;
                const std::size_t used = parser.put(buffer.data(), parsed);
                buffer.consume(used);
                if (parsed && parsed != http::error::need_more) co_return parsed;
                if (used > 0) continue;
            }
            const std::size_t room = std::min<std::size_t>(buffer.max_size() - buffer.size(), 65536);
            if (room == 0) co_return http::error::buffer_overflow;
            error_code error;
            const std::size_t read =
                co_await stream.async_read_some(buffer.prepare(room), asio::redirect_error(kAwait, error));
            if (error) co_return error;
            buffer.commit(read);
            registry.received(id, read);
        }
    }

    // Reads one request; nullopt when it is whole, else the status to refuse it with (0: none, the
    // connection just ends). A client that expects it gets "100 Continue" once the head is accepted.
    template <typename Stream>
    asio::awaitable<std::optional<int>> readRequest(Stream& stream, std::uint64_t id,
                                                    beast::flat_buffer& buffer, RequestParser& parser) {
        error_code error = co_await parse(stream, id, buffer, parser, true);
        if (error) co_return refusalStatus(error);
        if (const int refused = refusalOfHead(parser.get(), limits)) co_return refused;
        if (expectsContinue(parser.get())) {
            http::response<http::empty_body> proceed{http::status::continue_, 11};
            co_await http::async_write(stream, proceed, asio::redirect_error(kAwait, error));
            if (error) co_return 0;
        }
        parser.eager(true);
        error = co_await parse(stream, id, buffer, parser, false);
        if (error) co_return refusalStatus(error);
        // The parser adds a trailer's fields to the head's.
        if (tooManyFields(parser.get(), limits)) co_return 431;
        co_return std::nullopt;
    }

    template <typename Stream>
    asio::awaitable<void> serve(std::shared_ptr<Stream> stream, std::uint64_t id, std::string address) {
        auto& socket = socketOf(*stream);
        const ConnectionEnd end(socket, registry, id);
        error_code error;
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            socket.expires_after(limits.handshake);
            co_await stream->async_handshake(asio::ssl::stream_base::server,
                                             asio::redirect_error(kAwait, error));
        }
        // What one connection holds between its reads: at most a head, a trailer or a chunk line.
        beast::flat_buffer buffer(limits.headBytes);
        bool first = true;
        while (!error) {
            if (!registry.enter(id, Phase::Waiting)) break;
            if (buffer.size() == 0) {
                // A connection that never sends its first request is not kept for as long as one
                // that has been answered.
                socket.expires_after(first ? limits.request : limits.keepAlive);
                const std::size_t read = co_await stream->async_read_some(
                    buffer.prepare(4096), asio::redirect_error(kAwait, error));
                if (error) break;
                buffer.commit(read);
            }
            registry.received(id, buffer.size());
            first = false;
            if (!registry.enter(id, Phase::Reading)) break;
            socket.expires_after(limits.request);
            RequestParser parser;
            parser.header_limit(static_cast<std::uint32_t>(limits.headBytes));
            parser.body_limit(limits.bodyBytes);
            std::optional<int> refusal;
            try {
                refusal = co_await readRequest(*stream, id, buffer, parser);
            } catch (const std::exception& fault) {
                note("request from " + address + " refused, it could not be read: " + fault.what());
                refusal = 400;
            }
            if (refusal) {
                if (*refusal != 0) {
                    http::response<http::empty_body> answer{static_cast<http::status>(*refusal), 11};
                    answer.keep_alive(false);
                    answer.prepare_payload();
                    socket.expires_after(limits.answer);
                    error_code ignored;
                    co_await http::async_write(*stream, answer, asio::redirect_error(kAwait, ignored));
                }
                break;
            }
            if (!registry.enter(id, Phase::Answering)) break;

            http::request<http::string_body>& message = parser.get();
            HttpRequest request;
            request.method = std::string(message.method_string());
            request.target = std::string(message.target());
            request.path = request.target.substr(0, request.target.find('?'));
            request.body = std::move(message.body());
            request.remoteAddress = address;
            HttpResponse response;
            if (WorkPool* pool = routes.placeOf ? routes.placeOf(request) : nullptr)
                co_await answerOn(*pool, request, response);
            else
                answer(request, response);

            http::response<http::string_body> reply{static_cast<http::status>(response.status),
                                                    message.version()};
            if (!response.contentType.empty()) reply.set(http::field::content_type, response.contentType);
            if (reply.result() == http::status::method_not_allowed)
                reply.set(http::field::allow, allowedMethods());
            reply.body() = std::move(response.body);
            const bool again = message.keep_alive() && !registry.stopping() && !closeEachAnswer;
            reply.keep_alive(again);
            reply.prepare_payload();
            socket.expires_after(limits.answer);
            co_await http::async_write(*stream, reply, asio::redirect_error(kAwait, error));
            if (!again) break;
        }
    }

    asio::awaitable<void> acceptConnections() {
        for (;;) {
            tcp::socket socket(asio::make_strand(io));
            error_code error;
            co_await acceptor.async_accept(socket, asio::redirect_error(kAwait, error));
            if (!acceptor.is_open()) co_return;
            if (error) {
                // Out of descriptors, most likely: give the open connections a moment to end.
                asio::steady_timer pause(acceptorStrand, std::chrono::milliseconds(50));
                co_await pause.async_wait(asio::redirect_error(kAwait, error));
                continue;
            }
            socket.set_option(tcp::no_delay(true), error);
            const std::string address = socket.remote_endpoint(error).address().to_string();
            if (error) continue;
            if (tls)
                admit(std::make_shared<TlsStream>(std::move(socket), *tls), address);
            else
                admit(std::make_shared<beast::tcp_stream>(std::move(socket)), address);
        }
    }

    HttpRoutes routes;
    HttpLimits limits;
    std::size_t threadCount;
    HttpLog log;
    asio::io_context io;
    asio::strand<asio::io_context::executor_type> acceptorStrand{asio::make_strand(io)};
    tcp::acceptor acceptor{acceptorStrand};
    std::optional<asio::ssl::context> tls;
    ConnectionRegistry registry;
    std::atomic<bool> closeEachAnswer{false};
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(HttpLimits limits, std::size_t threads)
    : state_(std::make_unique<State>(limits, threads)) {}

HttpServer::~HttpServer() {
    stop();
}

bool HttpServer::useCertificate(const std::string& certFile, const std::string& keyFile) {
    asio::ssl::context context(asio::ssl::context::tls_server);
    error_code error;
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1,
                        error);
    context.use_certificate_chain_file(certFile, error);
    if (error) return false;
    context.use_private_key_file(keyFile, asio::ssl::context::pem, error);
    if (error) return false;
    state_->tls.emplace(std::move(context));
    return true;
}

int HttpServer::bind(const std::string& address, int port) {
    error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(address, error), static_cast<unsigned short>(port));
    if (error) return -1;
    tcp::acceptor& acceptor = state_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        acceptor.close(error);
        return -1;
    }
    return acceptor.local_endpoint().port();
}

void HttpServer::start(HttpRoutes routes, HttpLog log) {
    state_->routes = std::move(routes);
    state_->log = std::move(log);
    asio::co_spawn(state_->acceptorStrand, state_->acceptConnections(), asio::detached);
    for (std::size_t i = 0; i < state_->threadCount; ++i)
        state_->threads.emplace_back([this] { state_->io.run(); });
}

void HttpServer::closeAfterEachAnswer() {
    state_->closeEachAnswer = true;
}

void HttpServer::stop() {
    if (state_->threads.empty()) return;
    asio::post(state_->acceptorStrand, [this] {
        error_code ignored;
        state_->acceptor.close(ignored);
    });
    state_->registry.stopAll();
    // Requests under way take at most their answer's time once handled; a stuck handler is not waited for
    // beyond that.
    state_->registry.waitUntilEmpty(state_->limits.request + state_->limits.answer);
    state_->io.stop();
    for (auto& thread : state_->threads)
        thread.join();
    state_->threads.clear();
}

}  // namespace tolvar::server
