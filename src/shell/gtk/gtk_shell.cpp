/*
 * Hosts the page in one GTK window and carries out what it asks for. The constructor builds the
 * command router, the web context, the script manager and the window in that order, and loads the
 * start URL last. A script message is decoded, routed and answered through a shared reply holder;
 * asset requests are served from the application context's table; requests for new windows go to
 * the URL opener. `window_` turns null once the window is destroyed, which queries, maximizing and
 * later starts test before they use it.
 */
#include "gtk_shell.hpp"

#include "secret_store.hpp"

#include <atomic>
#include <cstring>
#include <iostream>

#include "build_settings.hpp"
#include "common/app_config.hpp"
#include "lib/assets/asset_resolver.hpp"
#include "lib/assets/content_policy.hpp"
#include "lib/commands/command_message.hpp"
#include "lib/commands/facility_permissions.hpp"
#include "lib/profile/private_folder.hpp"
#include "lib/url/url.hpp"
#include "main_thread.hpp"
#include "print_to_file.hpp"
#include "test_hooks.hpp"
#include "window_process_memory.hpp"

namespace lumaro::shell {
namespace {

using nlohmann::json;

// The identifier goes through a std::string to get the closing null that the C call needs. GLib's
// result is copied and then freed, so callers own a plain string.
std::string user_folder(const char* base) {
    gchar* path = g_build_filename(base, std::string(config::identifier).c_str(), nullptr);
    std::string out = path;
    g_free(path);
    return out;
}

// The page's answer to one call: resolved or rejected exactly once, from any thread; the reply
// itself is only touched on the main thread.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* js;
    // Atomic because resolve and reject may be called on different threads.
    std::atomic<bool> answered{false};
};

// Takes its own references, since the signal handler returns before a slow command has its answer.
// The last holder may let go on any thread, so the deleter sends the release to the main thread,
// where the WebKit objects belong.
std::shared_ptr<PendingReply> hold_reply(JSCValue* value, WebKitScriptMessageReply* reply) {
    auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                     JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)))};
    return std::shared_ptr<PendingReply>(pending, [](PendingReply* p) {
        on_main_thread([p] {
            webkit_script_message_reply_unref(p->reply);
            g_object_unref(p->js);
            delete p;
        });
    });
}

void answer(const std::shared_ptr<PendingReply>& pending, nlohmann::ordered_json envelope) {
    // exchange returns the previous value: the first caller sees false and goes on, a later one
    // sees true and its answer is dropped silently.
    if (pending->answered.exchange(true)) return;
    // The text is made on the calling thread, leaving only the WebKit calls to the main one.
    // Non-ASCII characters are escaped, and invalid UTF-8 is replaced instead of throwing. The
    // captured `pending` keeps the reply alive until this task has run.
    on_main_thread([pending, text = envelope.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace)] {
        // As JSON text: a reply object reaches the page with its keys reordered.
        JSCValue* value = jsc_value_new_string(pending->js, text.c_str());
        webkit_script_message_reply_return_value(pending->reply, value);
        g_object_unref(value);
    });
}

// Both functions share one holder, so whichever is called first decides the answer. The page tells
// them apart by "ok": true comes with "value", false with "error".
std::shared_ptr<CommandResponder> responder_for(std::shared_ptr<PendingReply> pending) {
    auto responder = std::make_shared<CommandResponder>();
    // Ordered, so command answers reach the page with their keys in the order they were written.
    responder->resolve = [pending](nlohmann::ordered_json value) {
        answer(pending, {{"ok", true}, {"value", std::move(value)}});
    };
    responder->reject = [pending](nlohmann::ordered_json error) {
        answer(pending, {{"ok", false}, {"error", std::move(error)}});
    };
    return responder;
}

// SHA-256 of the text, base64, as a content policy names an inline script.
std::string script_digest(const std::string& script) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(script.data()), static_cast<gssize>(script.size()));
    guint8 digest[32];
    // In and out: the buffer's capacity going in, the bytes written coming out. The 32 bytes of a
    // SHA-256 digest become 44 base64 characters.
    gsize length = sizeof(digest);
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* text = g_base64_encode(digest, length);
    std::string out = text;
    g_free(text);
    return out;
}

// Documents carry the policy with their own inline scripts' digests; other assets the plain one.
std::string policy_for(const ResolvedAsset& asset) {
    std::vector<std::string> digests;
    // A prefix test, so a type with parameters such as "text/html; charset=utf-8" counts as a
    // document too. The digests are computed from the very bytes being served and so match the
    // scripts in them.
    if (asset.content_type.starts_with("text/html")) {
        const std::string_view html(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size());
        for (const std::string& script : inline_scripts(html)) digests.push_back(script_digest(script));
    }
    return content_policy(digests);
}

void finish_not_found(WebKitURISchemeRequest* request, const std::string& what) {
    // The text is an argument, not the format: a URI may hold percent signs, as in "a%20b", which
    // would be read as conversions.
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found: %s", what.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

}  // namespace

namespace {

void trust_local_certificate(WebKitWebContext* context) {
    // Both the certificate and its host must be set, otherwise the context keeps its ordinary
    // certificate checks. The same holds when the PEM text cannot be read, as the error is
    // dropped. The exception made below covers that one host only.
    if (*build_settings::trusted_certificate_pem == '\0' || *build_settings::trusted_certificate_host == '\0') return;
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(build_settings::trusted_certificate_pem, -1, &error);
    if (!certificate) {
        g_clear_error(&error);
        return;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, build_settings::trusted_certificate_host);
    g_object_unref(certificate);
}

// WebKitGTK ships the Storage API (navigator.storage) switched off; the offline copy asks it to keep the
// site's storage persistent after each download.
constexpr const char* storage_api_feature = "StorageAPI";

// Looks the feature up by identifier at run time; when the library has none of that name, nothing
// changes and the shell still starts. The list is released only after the loop because its entries
// are used until then.
void enable_feature(WebKitSettings* settings, const char* identifier) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0) {
            webkit_settings_set_feature_enabled(settings, feature, TRUE);
        }
    }
    webkit_feature_list_unref(features);
}

}  // namespace

// Reports a missing display as false, where plain gtk_init would end the process.
bool init_gtk() { return gtk_init_check(nullptr, nullptr); }

// `links_` and `opener_` are built from the members, not from the parameters, which have been
// moved from by then. That needs `context_` and `setup_` to be declared before them in the class.
GtkShell::GtkShell(AppContext context, ShellSetup setup)
    : context_(std::move(context)),
      setup_(std::move(setup)),
      links_(context_.deep_link_schemes),
      opener_(context_.opener_scope, setup_.launcher) {
    // Application commands run to the end on the main thread; print_thermal hands its body to
    // the blocking pool itself.
    router_ = std::make_unique<CommandRouter>(
        context_, links_, opener_, *this,
        [this](CommandCall call) {
            // Without a handler an application command is still answered, with a rejection that
            // names it, so the page's call does not stay pending.
            if (setup_.command_handler) {
                run_app_command(setup_.command_handler, call);
            } else {
                call.responder->reject(fill_message(command_not_found, call.name));
            }
        },
        CredentialService{shell::make_secret_service_store(),
                          [this](std::function<void()> task) { credential_tasks_.submit(std::move(task)); }});

    // The context and the content manager must exist before the window, because the view receives
    // both when it is created. The view then holds its own reference to the manager, so the local
    // one is dropped.
    web_context_ = make_web_context();
    WebKitUserContentManager* content = make_content_manager();
    set_up_window(content);
    g_object_unref(content);

    if (setup_.deep_link_receiver) {
        links_.set_new_link_listener(
            [this](const std::vector<std::string>& urls) { emit(new_link_event, json(urls)); });
        links_.take_from_arguments(setup_.arguments);
    }
    // Comes last because the first request needs the asset scheme, the scripts and the message
    // handlers already registered.
    webkit_web_view_load_uri(view_, context_.start_url.c_str());
}

// Website data in the user's data and cache folders, the asset scheme, downloads.
WebKitWebContext* GtkShell::make_web_context() {
    const std::string data_dir = user_folder(g_get_user_data_dir());
    const std::string cache_dir = user_folder(g_get_user_cache_dir());
    // Before WebKit's processes create them with the ordinary umask.
    for (const std::string& folder : {data_dir, cache_dir}) {
        // A failure is only reported; start-up goes on with the same folder.
        if (auto made = make_private_folder(folder); failed(made)) {
            std::cerr << "cannot make the folder private: " << failure_text(made) << '\n';
        }
    }
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
    const std::string cookies = data_dir + "/cookies.sqlite";
    // Without this call WebKit keeps cookies in memory only, and a sign-in based on them would end
    // with the process.
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data), cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    trust_local_certificate(web_context);

    const std::string scheme(config::asset_scheme);
    // The context keeps a bare pointer to this shell for its callbacks, so the shell must stay at
    // the same address and outlive their use.
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), on_asset_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    // Marked secure so that pages of this scheme get the features WebKit keeps for secure origins;
    // marked CORS-enabled so that cross-origin requests to it are possible.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), this);
    return web_context;
}

// The interface scripts at document start, top frame only, and the script message handlers:
// the shell's own world carries the commands, the page world's handler refuses every call.
WebKitUserContentManager* GtkShell::make_content_manager() {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // A null world means the page's own, where the script shares globals with the page's code. A
    // named world sees the same DOM but has its own globals, which the page's scripts cannot
    // reach.
    auto add_script = [content](const std::string& source, const char* world) {
        constexpr auto frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
        constexpr auto time = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
        WebKitUserScript* user_script =
            world ? webkit_user_script_new_for_world(source.c_str(), frames, time, world, nullptr, nullptr)
                  : webkit_user_script_new(source.c_str(), frames, time, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, user_script);
        webkit_user_script_unref(user_script);
    };
    add_script(context_.scripts.bridge, bridge_world);
    for (const std::string* script : context_.scripts.in_order()) {
        // Compares addresses, not text: in_order() yields pointers to the members of
        // `context_.scripts`, so just this one script is left out, even if another had the same
        // content.
        if (script == &context_.scripts.click_interception && !setup_.intercept_link_clicks) continue;
        if (script->empty()) continue;
        add_script(*script, nullptr);
    }
    webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge_message_handler,
                                                                           bridge_world);
    // The part after "::" is the signal's detail and must equal the registered handler name. It
    // keeps the two handlers apart although both signals come from the same content manager.
    const std::string signal = std::string("script-message-with-reply-received::") + bridge_message_handler;
    g_signal_connect(content, signal.c_str(), G_CALLBACK(on_script_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, page_message_handler, nullptr);
    const std::string refused = std::string("script-message-with-reply-received::") + page_message_handler;
    g_signal_connect(content, refused.c_str(), G_CALLBACK(on_page_world_message), nullptr);
    return content;
}

// The web view with its settings and policies, inside window `main`.
void GtkShell::set_up_window(WebKitUserContentManager* content) {
    WebKitSettings* settings = webkit_settings_new();
    // Without it window.open() and synthetic clicks never reach the new-window routing below.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_user_agent_with_application_details(settings, std::string(config::user_agent_product).c_str(),
                                                            std::string(config::version).c_str());
    enable_feature(settings, storage_api_feature);
    // A page kept for going back is frozen with its storage requests in flight; one frozen while it was
    // creating the offline database holds every later open of that database for as long as it is kept,
    // so the next page's session check waits out its storage limit. The app's own routes never need it.
    webkit_settings_set_enable_page_cache(settings, FALSE);

    // The context, the content manager and the automation flag can be given only at construction,
    // hence g_object_new with properties instead of a plain constructor and setters.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "settings", settings,
                                         "user-content-manager", content, "is-controlled-by-automation",
                                         static_cast<gboolean>(setup_.automation), nullptr));
    g_object_unref(settings);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    connect_test_print_target(view_);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, std::string(config::window_title).c_str());
    gtk_window_set_default_size(window_, config::window_width, config::window_height);
    gtk_window_set_icon_name(window_, std::string(config::identifier).c_str());
    // The container takes over the view's floating reference, so the window owns the view and
    // `view_` is a borrowed pointer that goes with it.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    if (setup_.automation) serve_automation(web_context_, view_, window_);
}

GtkShell::~GtkShell() {
    // `window_` is still set only when the user has not closed the window. The handlers are
    // disconnected first, so that destroying it here does not run on_destroy and report a close
    // from a shell that is going away. The context goes after the window whose view uses it.
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
    g_object_unref(web_context_);
}

void GtkShell::show() { gtk_widget_show_all(GTK_WIDGET(window_)); }

// Used when the program is started again while this one runs. Links are taken, if the shell
// receives them, even when the window is already gone; raising the window is then skipped.
void GtkShell::take_later_start(const std::vector<std::string>& arguments) {
    if (setup_.deep_link_receiver) links_.take_from_arguments(arguments);
    if (window_) gtk_window_present(window_);
}

// The same folder that make_web_context gives WebKit as its data directory, available without a
// shell object.
std::string profile_data_folder() { return user_folder(g_get_user_data_dir()); }

void GtkShell::on_destroy(GtkWidget*, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    // Cleared before the callback runs, so code called from there already finds the shell without
    // a window.
    shell->window_ = nullptr;
    if (shell->setup_.on_closed) shell->setup_.on_closed();
}

void GtkShell::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<GtkShell*>(self)->serve_asset(request);
}

void GtkShell::serve_asset(WebKitURISchemeRequest* request) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    auto url = parse_url(uri ? uri : "");
    // Answers for one host only. A URL with an opaque path, of the form "x:abc", has no
    // hierarchical path to look up and is refused as not found.
    if (!url || url->host != config::asset_host || url->opaque_path) return finish_not_found(request, uri ? uri : "");
    auto asset = resolve_asset(context_.assets, url->path);
    // Done on a hit and on a miss alike, before either return. From here on the code works with
    // the asset's own expanded bytes.
    release_asset_block();
    if (!asset) return finish_not_found(request, url->path);

    // Must come before the bytes are moved out below: on an emptied document no inline script
    // would be found, and the policy would lack the digests that let them run.
    const std::string policy = policy_for(*asset);
    // WebKit may read the body after this function has returned, so the bytes move to the heap and
    // the GBytes deletes them with its last reference. The content is not copied on the way.
    auto* bytes = new std::vector<std::uint8_t>(std::move(asset->bytes));
    GBytes* body = g_bytes_new_with_free_func(
        bytes->data(), bytes->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes);
    // Read before the local reference to `body` is dropped; the stream holds its own from then on.
    const auto size = static_cast<gint64>(g_bytes_get_size(body));
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    g_bytes_unref(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, asset->content_type.c_str());
    // The content type alone does not show in the page's Response headers.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", asset->content_type.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    // The response takes ownership of the headers, so unlike `stream` and `response` they are not
    // released here.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

// Reached from the page world, of any frame: never a call the shell carries out.
gboolean GtkShell::on_page_world_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                         gpointer) {
    // The message is decoded only to word the refusal: a readable one is refused under its command
    // name, an unreadable one with the decoding error. Nothing reaches the router.
    auto pending = hold_reply(value, reply);
    gchar* text = jsc_value_to_json(value, 0);
    auto message = decode_command_message(text ? text : "");
    g_free(text);
    const std::string error = failed(message)
                                  ? failure_text(message)
                                  : fill_message(command_not_allowed, std::get<CommandMessage>(message).name);
    answer(pending, {{"ok", false}, {"error", error}});
    return TRUE;
}

gboolean GtkShell::on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                     gpointer self) {
    static_cast<GtkShell*>(self)->handle_script_message(value, reply);
    // TRUE marks the message as taken although the answer may come much later; the held reply
    // keeps the page's promise open until then.
    return TRUE;
}

void GtkShell::handle_script_message(JSCValue* value, WebKitScriptMessageReply* reply) {
    auto pending = hold_reply(value, reply);
    gchar* text = jsc_value_to_json(value, 0);
    // A value with no JSON form, such as undefined, gives a null text. It is decoded as empty
    // text, so the decoder decides on it as on other input.
    auto message = decode_command_message(text ? text : "");
    g_free(text);
    if (failed(message)) {
        answer(pending, {{"ok", false}, {"error", failure_text(message)}});
        return;
    }
    auto& decoded = std::get<CommandMessage>(message);
    // The window label comes from the configuration, not from the message, so a page cannot claim
    // to be another window.
    CommandCall call{std::move(decoded.name), std::move(decoded.payload), std::string(config::window_label),
                     responder_for(pending)};
    // Read for each call, because the view may have navigated since the last one. The router gets
    // an empty text while the view has no address yet.
    const char* page = webkit_web_view_get_uri(view_);
    router_->route(std::move(call), page ? page : "");
}

gboolean GtkShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
    // FALSE leaves every other decision, ordinary navigation included, to WebKit's default
    // handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    static_cast<GtkShell*>(self)->open_new_window_request(
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    // Ignoring the decision stops WebKit from opening the target itself after it has been handed
    // to the opener.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void GtkShell::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    // Acts once per load, at its end, and not at the earlier stages, which report through the same
    // signal.
    if (event == WEBKIT_LOAD_FINISHED) release_free_memory();
}

GtkWidget* GtkShell::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<GtkShell*>(self)->open_new_window_request(
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    // Null tells WebKit that no view was made, so window.open() gives the page no window object.
    return nullptr;
}

// There is one window: whatever a page would open in a new one goes to the URL opener.
void GtkShell::open_new_window_request(const char* uri) {
    // Nothing is opened when the opener is switched off or the address is missing. The result is
    // dropped on purpose, as a new-window request has no reply to carry it.
    if (setup_.url_opener && uri && *uri) (void)opener_.open(uri);
}

json GtkShell::query(std::string_view facility) {
    GtkWidget* widget = GTK_WIDGET(window_);
    // The GDK window exists only once the widget is realized. Before that the state has no flags
    // set and the outer size is 0 by 0.
    GdkWindow* gdk = window_ ? gtk_widget_get_window(widget) : nullptr;
    const GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState{};
    // JSON null stands both for a closed window and, at the end, for an unknown facility. This
    // test also guards `view_`, which goes with the window.
    if (!window_) return nullptr;
    if (facility == "window.title") return gtk_window_get_title(window_);
    // The view's area without title bar and borders, in logical pixels: at scale factor 2 a width
    // of 800 covers 1600 device pixels. The outer size below adds the frame.
    if (facility == "window.inner_size") {
        return {{"width", gtk_widget_get_allocated_width(GTK_WIDGET(view_))},
                {"height", gtk_widget_get_allocated_height(GTK_WIDGET(view_))}};
    }
    if (facility == "window.outer_size") {
        int width = 0, height = 0;
        if (gdk) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            width = frame.width;
            height = frame.height;
        }
        return {{"width", width}, {"height", height}};
    }
    if (facility == "window.scale_factor") return gtk_widget_get_scale_factor(widget);
    if (facility == "window.is_maximized") return static_cast<bool>(gtk_window_is_maximized(window_));
    // The state is a set of bits. Maximized (4) with fullscreen (16) is 20: 20 & 2 is 0, so not
    // minimized, and 20 & 16 is not 0, so fullscreen.
    if (facility == "window.is_minimized") return (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    if (facility == "window.is_fullscreen") return (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    if (facility == "window.is_focused") return static_cast<bool>(gtk_window_is_active(window_));
    if (facility == "window.is_visible") return static_cast<bool>(gtk_widget_is_visible(widget));
    if (facility == "window.is_decorated") return static_cast<bool>(gtk_window_get_decorated(window_));
    if (facility == "window.is_resizable") return static_cast<bool>(gtk_window_get_resizable(window_));
    if (facility == "window.theme") {
        gboolean dark = FALSE;
        // Reports the GTK preference for a dark variant; a dark theme chosen by its own name
        // without that preference still reads as "light".
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
        return dark ? "dark" : "light";
    }
    if (facility == "app.shell_version") {
        // Asks the loaded library, not the header macros, so the answer follows the WebKitGTK
        // installed on the machine.
        return "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
               std::to_string(webkit_get_minor_version()) + "." + std::to_string(webkit_get_micro_version());
    }
    return nullptr;
}

void GtkShell::toggle_maximize() {
    if (!window_) return;
    // Asks GTK for the present state and keeps no flag of its own, so it also works after the user
    // maximized the window through the desktop.
    if (gtk_window_is_maximized(window_)) {
        gtk_window_unmaximize(window_);
    } else {
        gtk_window_maximize(window_);
    }
}

void dispatch_page_event(WebKitWebView* view, std::string_view event, const json& payload) {
    // Both values are written as JSON, which makes them valid script literals: a quote in a"b
    // becomes a\"b and cannot end the string. Escaping to ASCII leaves no encoding questions. The
    // && guard makes the call do nothing on a page without the interface object.
    const std::string script = "window.__LUMARO_INTERNALS__ && window.__LUMARO_INTERNALS__.dispatch(" +
                               json(event).dump(-1, ' ', true) + ", " +
                               payload.dump(-1, ' ', true, json::error_handler_t::replace) + ");";
    // Runs in the page's own world, where that object is looked up, and passes no callback: the
    // sender does not learn whether the page handled the event.
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GtkShell::emit(std::string_view event, const json& payload) {
    dispatch_page_event(view_, event, payload);
}

}  // namespace lumaro::shell
