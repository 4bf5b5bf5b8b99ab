// Test builds: a page print goes to the PDF file that LUMARO_TEST_PRINT_FILE names, through GTK's
// "Print to File" printer and its settings, without the dialog.
#include "print_to_file.hpp"

#ifdef LUMARO_TEST_BUILD

#include <cstdio>
#include <fstream>
#include <string>

namespace lumaro::shell {
namespace {

constexpr const char* print_file_variable = "LUMARO_TEST_PRINT_FILE";
constexpr const char* file_printer = "Print to File";  // GTK's file print backend, untranslated under C locales

struct FilePrint {
    std::string target;
    std::string partial;
    bool failed = false;
};

void on_failed(WebKitPrintOperation*, GError* error, gpointer data) {
    auto* job = static_cast<FilePrint*>(data);
    job->failed = true;
    std::ofstream(job->target + ".error") << (error ? error->message : "print failed");
}

void on_finished(WebKitPrintOperation* operation, gpointer data) {
    auto* job = static_cast<FilePrint*>(data);
    if (!job->failed) std::rename(job->partial.c_str(), job->target.c_str());
    delete job;
    g_object_unref(operation);
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer) {
    const char* target = g_getenv(print_file_variable);
    if (!target || !*target) return FALSE;  // WebKitGTK's print dialog, as in the release shell
    auto* job = new FilePrint{target, std::string(target) + ".part"};
    gchar* uri = g_filename_to_uri(job->partial.c_str(), nullptr, nullptr);
    if (!uri) {
        on_failed(operation, nullptr, job);
        delete job;
        return TRUE;
    }
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, file_printer);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    g_free(uri);
    g_object_ref(operation);  // the view drops its reference once this handler returns
    g_signal_connect(operation, "failed", G_CALLBACK(on_failed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(on_finished), job);
    webkit_print_operation_print(operation);
    return TRUE;
}

}  // namespace

void connect_test_print_target(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

}  // namespace lumaro::shell

#endif
