// Downloads started by the page go to the user's download folder under the page's file name.
#include <glib/gstdio.h>

#include "gtk_shell.hpp"
#include "lib/downloads/download_name.hpp"

namespace lumaro::shell {
namespace {

std::string download_folder() {
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (folder) return folder;
    gchar* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
    std::string out = fallback;
    g_free(fallback);
    return out;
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

}  // namespace

void GtkShell::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace lumaro::shell
