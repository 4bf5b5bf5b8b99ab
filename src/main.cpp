/*
 * Passes the process arguments to run_app and returns its exit code.
 */
#include "run_app.hpp"

int main(int argc, char** argv) {
    return lumaro::run_app(argc, argv);
}
