// Downloads started by the page go to the user's download folder under the page's file name; the
// page hears where each one was saved, or that it failed.
#include <glib/gstdio.h>

#include <nlohmann/json.hpp>

#include "gtk_shell.hpp"
#include "lib/downloads/download_name.hpp"

namespace lumaro::shell {
namespace {

constexpr const char* saved_event = "download://saved";
constexpr const char* failed_event = "download://failed";
constexpr const char* failed_mark = "lumaro-download-failed";

std::string download_folder() {
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (folder) return folder;
    gchar* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
    std::string out = fallback;
    g_free(fallback);
    return out;
}

// The saved file's path, empty when the destination is not a local file.
std::string destination_path(WebKitDownload* download) {
    const char* uri = webkit_download_get_destination(download);
    if (!uri) return {};
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (!path) return {};
    std::string out = path;
    g_free(path);
    return out;
}

std::string base_name(const std::string& path) {
    gchar* name = g_path_get_basename(path.c_str());
    std::string out = name;
    g_free(name);
    return out;
}

void tell_page(WebKitDownload* download, const char* event, nlohmann::json payload) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    if (view) dispatch_page_event(view, event, payload);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
    const std::string folder = download_folder();
    g_mkdir_with_parents(folder.c_str(), 0700);
    const std::string path = free_download_path(folder, download_file_name(suggested ? suggested : ""),
                                                [](const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS); });
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri) {
        webkit_download_set_destination(download, uri);
        g_free(uri);
    } else {
        webkit_download_cancel(download);
    }
    return TRUE;
}

// "finished" follows "failed" too; the mark keeps a failed download from being told as saved.
void on_failed(WebKitDownload* download, GError* error, gpointer) {
    g_object_set_data(G_OBJECT(download), failed_mark, GINT_TO_POINTER(1));
    const std::string path = destination_path(download);
    tell_page(download, failed_event,
              {{"name", path.empty() ? "" : base_name(path)}, {"message", error && error->message ? error->message : ""}});
}

void on_finished(WebKitDownload* download, gpointer) {
    if (g_object_get_data(G_OBJECT(download), failed_mark)) return;
    const std::string path = destination_path(download);
    if (path.empty()) return;
    tell_page(download, saved_event, {{"name", base_name(path)}, {"path", path}});
}

}  // namespace

void GtkShell::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace lumaro::shell
