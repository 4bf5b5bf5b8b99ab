# AddressSanitizer and UndefinedBehaviorSanitizer for every target defined after this file is included
# (a separate build folder: scripts/test-sanitized.sh). An undefined-behaviour report stops the program,
# so a test sees it as a failure.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=address,undefined")
set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=address,undefined")
check_cxx_source_compiles("int main() { return 0; }" LUMARO_SANITIZERS_WORK)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT LUMARO_SANITIZERS_WORK)
  message(FATAL_ERROR "LUMARO_SANITIZE=ON, but ${CMAKE_CXX_COMPILER_ID} cannot build with -fsanitize=address,undefined")
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Debian's JavaScriptCore is built without run-time type information, so the vptr check takes its
# objects for the wrong type and stops an instrumented window in JSC::VM::~VM some 20-30 s after start
# (a false report). Code that links WebKit does without that one check.
set(LUMARO_NO_VPTR_CHECK -fno-sanitize=vptr)
set_property(TARGET PkgConfig::WEBKIT APPEND PROPERTY INTERFACE_COMPILE_OPTIONS ${LUMARO_NO_VPTR_CHECK})
