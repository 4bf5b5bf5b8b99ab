// A stand-in of the shop API on the address the build holds, in the test process: one cashier
// with one store, signed in with one bearer token. Enough for the application to open its
// default page, and the greeting at its root that tells it is online; every other request is
// answered 404.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>

#include "build_settings.hpp"
#include "lib/url/url.hpp"

namespace lumaro::shell {

class ApiStandIn {
public:
    static constexpr const char* token = "window-test-signed-in-token";
    static constexpr const char* store_id = "6f1c2b9e-3d4a-4b5c-8e7f-0a1b2c3d4e5f";

    // Answers whether it listens; a taken port (another API on this machine) is a failure of the
    // test's set-up, not of the application.
    bool start() {
        const auto address = parse_url(build_settings::api_base);
        if (!address || address->port.empty()) return false;
        routes();
        if (!server_.bind_to_port("127.0.0.1", std::stoi(address->port))) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        return true;
    }

    ~ApiStandIn() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    using json = nlohmann::json;

    static void reply(httplib::Response& response, int status, const json& body) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
    }

    void routes() {
        const json user = {{"id", "window-test-user"}, {"email", "kasir@toko.test"}, {"name", "Kasir Jendela"},
                           {"image", nullptr}, {"role", nullptr}};
        // CORS for the application's own origin, and the bearer token on every request.
        server_.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
            const std::string origin = request.get_header_value("Origin");
            if (!origin.empty()) {
                response.set_header("Access-Control-Allow-Origin", origin);
                response.set_header("Access-Control-Allow-Credentials", "true");
            }
            if (request.method == "OPTIONS") {
                response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, Accept, X-Lumaro-Organization");
                response.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, DELETE");
                response.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
            // The root greets anyone: the application probes it to tell whether it is online.
            if (request.method == "GET" && request.path == "/") {
                reply(response, 200, {{"message", "Pelvin API"}});
                return httplib::Server::HandlerResponse::Handled;
            }
            if (request.get_header_value("Authorization") != std::string("Bearer ") + token) {
                reply(response, 401, {{"error", "Unauthorized"}});
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.Get("/users/me", [user](const httplib::Request&, httplib::Response& response) { reply(response, 200, user); });
        server_.Get("/organizations", [](const httplib::Request&, httplib::Response& response) {
            reply(response, 200,
                  json::array({{{"id", store_id}, {"name", "Toko Jendela"}, {"slug", "toko-jendela"}, {"logo", nullptr},
                                {"metadata", nullptr}, {"createdAt", "2025-01-01T00:00:00.000Z"}}}));
        });
        server_.Get("/organizations/active", [](const httplib::Request&, httplib::Response& response) {
            reply(response, 200, {{"organizationId", store_id}});
        });
        server_.Get(std::string("/organizations/") + store_id + "/members",
                    [user](const httplib::Request&, httplib::Response& response) {
                        reply(response, 200,
                              json::array({{{"id", "member-1"}, {"userId", user["id"]}, {"role", "user"}, {"user", user}}}));
                    });
        server_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.status == 404) response.set_content(R"({"error":"Not found"})", "application/json");
        });
    }

    httplib::Server server_;
    std::thread thread_;
};

}  // namespace lumaro::shell
