// The application context: the compiled-in configuration assembled once at start, with the
// asset reader over the embedded asset set. Immutable once built.
#pragma once

#include <string>
#include <vector>

#include "lib/assets/asset_reader.hpp"
#include "lib/commands/facility_permissions.hpp"
#include "lib/commands/interface_scripts.hpp"
#include "common/result.hpp"
#include "lib/url/url_scope.hpp"

namespace lumaro {

struct AppContext {
    AssetReader assets;
    InterfaceScripts scripts;
    FacilityPermissions permissions;
    UrlScope opener_scope;
    std::vector<std::string> deep_link_schemes;
    // Origins whose pages may call the application's commands and facilities.
    std::vector<std::string> app_origins;
    std::string start_url;
};

UrlScopeSettings compiled_scope_settings();

// Fails only on an internal inconsistency (an address or pattern that does not parse, an
// unsorted asset table).
Result<AppContext> build_app_context(AssetTable assets);
Result<AppContext> build_app_context(AssetTable assets, const UrlScopeSettings& scope_settings);

}  // namespace lumaro
