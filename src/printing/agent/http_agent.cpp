// The agent's HTTP/1.1 transport on Boost.Beast over Boost.Asio. The server's threads accept,
// read heads and bodies (each within its deadline) and write answers, all asynchronously, so a
// slow client holds no thread. A request that has fully arrived joins one strand, which
// carries the requests out one at a time, in the order they arrived, on whichever thread is
// free: no hand-over to another thread, and only the request in turn waits for the worker.
// A status question is answered from the worker's published snapshot, outside that order.
#include "http_agent.hpp"

#include <sys/socket.h>
#include <unistd.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <cstdint>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include "agent_availability.hpp"
#include "agent_routes.hpp"
#include "request_head.hpp"

namespace lumaro::print {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;

constexpr const char* connection_thread_name = "lumaro-print-io";
constexpr std::size_t body_piece_bytes = 16 * 1024;
constexpr std::string_view continue_answer = "HTTP/1.1 100 Continue\r\n\r\n";
// One thread may be waiting for the worker; another must go on reading heads meanwhile.
constexpr std::size_t min_connection_threads = 2;
// After a refused accept (out of descriptors, for instance) the next try waits this long.
constexpr std::chrono::milliseconds accept_retry_pause{50};

// Asio opens and accepts sockets without close-on-exec, so every process started afterwards (WebKit's web
// and network processes among them) would hold the agent's listening socket and could take its connections.
// The sockets are therefore made here with the flag set in the same call: setting it afterwards leaves a
// moment in which a process started by another thread inherits them.
error_code last_error() { return {errno, boost::system::system_category()}; }

// Errors of accept4 that concern only the connection that was to be taken (or none was waiting):
// the next one is taken at once.
bool accept_failure_is_passing(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED || error == EPROTO;
}

}  // namespace

using detail::AgentSession;

struct PrintAgentServer::Impl {
    PrintAgentOptions options;
    RequestSender sender;
    int port = 0;
    // The listening socket's protocol, for the sockets it accepts: asking the socket again was a
    // system call on every connection.
    tcp protocol = tcp::v4();
    std::string bind_failure;

    // Connections counted against max_connections, and those still reading their request, oldest
    // first: at the limit the oldest of them gives way to the newcomer, so clients that trickle their
    // heads or bodies cannot keep a whole request from being served.
    std::mutex connections_mutex;
    std::size_t open_connections = 0;
    std::list<std::weak_ptr<AgentSession>> reading;
    bool accept_paused = false;
    std::atomic<bool> stopping{false};
    std::atomic<bool> serving{false};

    // Declared last: destroying the context destroys the sessions still in it, which report
    // back to the members above.
    asio::io_context context;
    // Carries the requests out one at a time, in the order they arrived.
    asio::strand<asio::io_context::executor_type> one_at_a_time{context.get_executor()};
    tcp::acceptor acceptor{asio::make_strand(context)};
    asio::steady_timer accept_retry{acceptor.get_executor()};

    Impl(PrintAgentOptions options_, RequestSender sender_)
        : options(std::move(options_)), sender(std::move(sender_)) {}

    void accept_next();
    void on_readable(const error_code& error);
    void on_accept(tcp::socket socket);
    void retry_accept_later();
    std::shared_ptr<AgentSession> take_oldest_reading();
    bool finished_reading(AgentSession& session);
    void connection_closed(AgentSession& session);
    AgentResponse answer(const AgentHead& head, const std::string& body) const;
};

namespace detail {

// One connection: its head, its body and its answer. Keep-alive is off, so it carries one
// request: a body cut at the limit must not be read as a next request.
class AgentSession : public std::enable_shared_from_this<AgentSession> {
public:
    AgentSession(tcp::socket socket, PrintAgentServer::Impl& server) : stream_(std::move(socket)), server_(server) {
        configure_agent_parser(parser_);
    }
    ~AgentSession() { server_.connection_closed(*this); }

    // Closes the connection unanswered, on its own strand; what it was reading is dropped.
    void give_way() {
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            self->given_way_ = true;
            self->stream_.close();
        });
    }

    // Kept by the server under its connections lock.
    bool counted = true;
    std::optional<std::list<std::weak_ptr<AgentSession>>::iterator> reading_entry;

    void start() {
        stream_.expires_after(server_.options.head_deadline);
        http::async_read_header(
            stream_, buffer_, parser_,
            [self = shared_from_this()](const error_code& error, std::size_t) { self->on_head(error); });
    }

private:
    void on_head(const error_code& error) {
        if (given_way_ || error == beast::error::timeout || error == http::error::end_of_stream) return;
        if (error) return refuse_malformed();
        head_ = agent_head_of(parser_);
        if (!agent_reads_body(head_.view(), server_.port)) return arrived();
        // The body's time counts from the end of its head; the interim answer only goes to a
        // request whose body will be read.
        stream_.expires_after(server_.options.body_deadline);
        if (!head_.expects_continue) return read_body();
        asio::async_write(stream_, asio::buffer(continue_answer.data(), continue_answer.size()),
                          [self = shared_from_this()](const error_code& error, std::size_t) {
                              if (error) return;
                              self->read_body();
                          });
    }

    // Reads at most agent_body_limit bytes and leaves the rest unread.
    void read_body() {
        if (parser_.is_done() || body_.size() >= agent_body_limit) return arrived();
        const std::size_t start = body_.size();
        const std::size_t piece = std::min(body_piece_bytes, agent_body_limit - start);
        body_.resize(start + piece);
        auto& buffer = parser_.get().body();
        buffer.data = body_.data() + start;
        buffer.size = piece;
        http::async_read(stream_, buffer_, parser_,
                         [self = shared_from_this(), start, piece](error_code error, std::size_t) {
                             self->body_.resize(start + piece - self->parser_.get().body().size);
                             if (error == http::error::need_buffer) error = {};
                             // A body that stops before its declared length or its last chunk (the
                             // client closed, or its time ran out) is no request: the connection
                             // closes unanswered and nothing reaches the worker.
                             if (error && !self->parser_.is_done()) return;
                             self->read_body();
                         });
    }

    // Runs at once when no request is being carried out, else after those that arrived first.
    // A status question that the worker's snapshot answers takes no turn: it must not wait out
    // a print.
    void arrived() {
        if (given_way_ || !server_.finished_reading(*this)) return;
        stream_.expires_never();
        if (agent_answers_from_snapshot(head_.view()) && server_.sender.snapshot()) return carry_out();
        asio::dispatch(server_.one_at_a_time, [self = shared_from_this()] { self->carry_out(); });
    }

    // On the one-at-a-time strand (or, for a snapshot answer, the connection's own); waiting for
    // the worker holds this thread alone, the other goes on reading. The answer goes out on the
    // connection's own strand.
    void carry_out() {
        if (server_.stopping) return;
        AgentResponse response = server_.answer(head_, body_);
        asio::dispatch(stream_.get_executor(), [self = shared_from_this(), response = std::move(response)]() mutable {
            self->write(std::move(response));
        });
    }

    void write(AgentResponse answer) {
        response_.result(static_cast<unsigned>(answer.status));
        response_.version(11);
        for (auto& [name, value] : answer.headers) response_.insert(name, value);
        response_.keep_alive(false);
        // A HEAD answer carries the length of the body it leaves out; a 204 carries no length.
        if (answer.status != 204) response_.content_length(answer.body.size());
        const bool body_too = head_.method != "HEAD";
        if (body_too) response_.body() = std::move(answer.body);
        serializer_.emplace(response_);
        stream_.expires_after(server_.options.answer_deadline);
        auto done = [self = shared_from_this()](const error_code& error, std::size_t) { self->close(error); };
        if (body_too) {
            http::async_write(stream_, *serializer_, std::move(done));
        } else {
            http::async_write_header(stream_, *serializer_, std::move(done));
        }
    }

    void refuse_malformed() {
        response_.result(http::status::bad_request);
        response_.version(11);
        response_.keep_alive(false);
        response_.content_length(0);
        serializer_.emplace(response_);
        stream_.expires_after(server_.options.answer_deadline);
        http::async_write(stream_, *serializer_,
                          [self = shared_from_this()](const error_code& error, std::size_t) { self->close(error); });
    }

    void close(const error_code& error) {
        if (error) return;
        error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    PrintAgentServer::Impl& server_;
    bool given_way_ = false;
    beast::flat_buffer buffer_;
    AgentParser parser_;
    AgentHead head_;
    std::string body_;
    http::response<http::string_body> response_;
    std::optional<http::response_serializer<http::string_body>> serializer_;
};

}  // namespace detail

void PrintAgentServer::Impl::accept_next() {
    acceptor.async_wait(tcp::acceptor::wait_read, [this](const error_code& error) { on_readable(error); });
}

void PrintAgentServer::Impl::retry_accept_later() {
    accept_retry.expires_after(accept_retry_pause);
    accept_retry.async_wait([this](const error_code& waited) {
        if (!waited) accept_next();
    });
}

void PrintAgentServer::Impl::on_readable(const error_code& error) {
    if (stopping || error == asio::error::operation_aborted) return;
    if (error) return retry_accept_later();
    const int fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        if (accept_failure_is_passing(errno)) return accept_next();
        return retry_accept_later();  // out of descriptors, for instance
    }
    tcp::socket socket{asio::make_strand(context)};
    error_code assigned;
    socket.assign(protocol, fd, assigned);
    if (assigned) {
        ::close(fd);
        return accept_next();
    }
    on_accept(std::move(socket));
}

void PrintAgentServer::Impl::on_accept(tcp::socket socket) {
    auto session = std::make_shared<AgentSession>(std::move(socket), *this);
    std::shared_ptr<AgentSession> giving_way;
    bool more;
    {
        std::lock_guard lock(connections_mutex);
        if (open_connections >= options.max_connections) giving_way = take_oldest_reading();
        ++open_connections;
        session->reading_entry = reading.insert(reading.end(), session);
        // Accepting pauses only when every open connection has its whole request: those are
        // answered soon, and only then is there room.
        more = open_connections < options.max_connections || reading.size() > 1;
        accept_paused = !more;
    }
    if (giving_way) giving_way->give_way();
    session->start();
    if (more) accept_next();
}

// Under the connections lock. The session no longer counts: the newcomer takes its place at once,
// while its closing runs on its own strand.
std::shared_ptr<AgentSession> PrintAgentServer::Impl::take_oldest_reading() {
    for (auto entry = reading.begin(); entry != reading.end(); ++entry) {
        std::shared_ptr<AgentSession> oldest = entry->lock();
        if (!oldest) continue;  // being destroyed: it takes itself off and uncounts itself
        reading.erase(entry);
        oldest->reading_entry.reset();
        oldest->counted = false;
        --open_connections;
        return oldest;
    }
    return nullptr;
}

// False when the session was already chosen to give way.
bool PrintAgentServer::Impl::finished_reading(AgentSession& session) {
    std::lock_guard lock(connections_mutex);
    if (!session.counted) return false;
    if (session.reading_entry) {
        reading.erase(*session.reading_entry);
        session.reading_entry.reset();
    }
    return true;
}

void PrintAgentServer::Impl::connection_closed(AgentSession& session) {
    bool resume;
    {
        std::lock_guard lock(connections_mutex);
        if (session.reading_entry) reading.erase(*session.reading_entry);
        if (session.counted) --open_connections;
        resume = accept_paused && !stopping;
        if (resume) accept_paused = false;
    }
    if (resume) asio::post(acceptor.get_executor(), [this] { accept_next(); });
}

AgentResponse PrintAgentServer::Impl::answer(const AgentHead& head, const std::string& body) const {
    const AgentWorkerCall call_worker = [this](PrintAgentRequestKind kind) {
        return forward_to_print_worker(sender, std::move(kind), options.reply_wait);
    };
    return answer_agent_request(
        head.view(), port, [&] { return body; }, call_worker);
}

PrintAgentServer::PrintAgentServer(PrintAgentOptions options, RequestSender sender)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(sender))) {}

PrintAgentServer::~PrintAgentServer() { stop(); }

std::optional<int> PrintAgentServer::bind() {
    error_code error;
    const std::string where = impl_->options.host + ":" + std::to_string(impl_->options.port);
    const auto address = asio::ip::make_address(impl_->options.host, error);
    if (error) {
        impl_->bind_failure = "cannot listen on " + where + ": " + error.message();
        return std::nullopt;
    }
    const tcp::endpoint endpoint(address, static_cast<std::uint16_t>(impl_->options.port));
    tcp::acceptor& acceptor = impl_->acceptor;
    const int fd = ::socket(endpoint.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = last_error();
    } else {
        acceptor.assign(endpoint.protocol(), fd, error);
        impl_->protocol = endpoint.protocol();
        if (error) ::close(fd);
    }
    // Non-blocking, so that accept4 after a wait never blocks on a connection reset meanwhile.
    if (!error) acceptor.non_blocking(true, error);
    // SO_REUSEADDR alone: with SO_REUSEPORT a second instance would share the port instead of
    // failing to bind.
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        impl_->bind_failure = "cannot listen on " + where + ": " + error.message();
        error_code ignored;
        acceptor.close(ignored);
        return std::nullopt;
    }
    impl_->port = acceptor.local_endpoint().port();
    return impl_->port;
}

void PrintAgentServer::serve() {
    Impl& impl = *impl_;
    if (!impl.acceptor.is_open() || impl.stopping) return;
    // Keeps the connection threads running while accepting pauses at the connection limit.
    auto work = asio::make_work_guard(impl.context);
    asio::post(impl.acceptor.get_executor(), [&impl] { impl.accept_next(); });
    // The calling thread is one of the server's threads.
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < std::max(impl.options.connection_threads, min_connection_threads); ++i) {
        threads.emplace_back([&impl] {
            pthread_setname_np(pthread_self(), connection_thread_name);
            impl.context.run();
        });
    }
    impl.serving = true;
    impl.context.run();
    impl.context.stop();
    for (std::thread& thread : threads) thread.join();
    impl.serving = false;
}

const std::string& PrintAgentServer::bind_failure() const { return impl_->bind_failure; }

bool PrintAgentServer::running() const { return impl_->serving; }

void PrintAgentServer::stop() {
    impl_->stopping = true;
    impl_->context.stop();
}

void serve_print_agent(PrintAgentOptions options, RequestSender sender, const AgentReport& report) {
    PrintAgentServer server(std::move(options), std::move(sender));
    if (!server.bind()) {
        set_agent_availability({.listening = false, .failure = server.bind_failure()});
        const std::string line = "print agent unavailable: " + server.bind_failure();
        if (report) {
            report(line);
        } else {
            std::cerr << line << '\n';
        }
        return;
    }
    set_agent_availability({.listening = true, .failure = {}});
    server.serve();
}

void run_print_agent_server(RequestSender sender) { serve_print_agent(PrintAgentOptions{}, std::move(sender)); }

}  // namespace lumaro::print
