#include "run_app.hpp"

namespace lumaro {

int run_app(int, char**) {
    return 0;
}

}  // namespace lumaro
