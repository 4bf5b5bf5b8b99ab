// The URL opener's open-URL operation: the scope check, then the system's default handler.
#pragma once

#include <string_view>

#include "common/result.hpp"
#include "shell/shell.hpp"
#include "url_scope.hpp"

namespace lumaro {

class UrlOpener {
public:
    UrlOpener(UrlScope scope, shell::UrlLauncher launcher) : scope_(std::move(scope)), launcher_(std::move(launcher)) {}

    Result<Done> open(std::string_view url) const;

private:
    UrlScope scope_;
    shell::UrlLauncher launcher_;
};

}  // namespace lumaro
