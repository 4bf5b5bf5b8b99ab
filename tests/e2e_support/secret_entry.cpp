// Test builds only: reads one of the application's credential entries from the Secret Service of
// the session, the way the window stores it, so a window test can see what the keyring holds.
// Prints the value (no line end); exit code 1 when the entry does not exist, 2 on a failure.
//   secret_entry <entry name>
#include <cstdio>
#include <string>
#include <variant>

#include "shell/gtk/secret_store.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: secret_entry <entry name>\n");
        return 2;
    }
    lumaro::shell::SecretServiceStore store;
    auto found = store.get(argv[1]);
    if (lumaro::failed(found)) {
        std::fprintf(stderr, "%s\n", lumaro::failure_text(found).c_str());
        return 2;
    }
    const auto& value = std::get<0>(found);
    if (!value) return 1;
    std::fwrite(value->data(), 1, value->size(), stdout);
    return 0;
}
