/*
 * Assembles the AppContext from the embedded assets and the compiled-in settings. The asset table
 * and then the opener scope are checked, and the first failure is returned as text. After that the
 * list of origins is gathered, from which the permissions are resolved.
 */
#include "app_context.hpp"

#include "common/app_config.hpp"
#include "build_settings.hpp"
#include "lib/url/url.hpp"

namespace lumaro {

UrlScopeSettings compiled_scope_settings() {
    namespace s = build_settings;
    // Filled by position, in the field order of UrlScopeSettings; a swapped pair of settings could
    // still compile.
    return {s::web_origin, s::web_second_origin, s::google_accounts_host, s::auth_host_pattern,
            s::editor_deep_link_host};
}

Result<AppContext> build_app_context(AssetTable assets) {
    return build_app_context(assets, compiled_scope_settings());
}

Result<AppContext> build_app_context(AssetTable assets, const UrlScopeSettings& scope_settings) {
    if (auto checked = check_asset_table(assets); failed(checked)) return failure_text(checked);
    auto scope = make_opener_scope(scope_settings);
    if (failed(scope)) return failure_text(scope);

    std::vector<std::string> origins{std::string(config::asset_origin)};
    std::string start_url = std::string(config::asset_origin) + "/" + std::string(config::window_page);
    // A development build keeps the asset origin in the list, adds the dev server's origin and
    // starts there instead.
    if constexpr (config::development_build) {
        auto dev = parse_url(build_settings::dev_server);
        if (!dev || dev->host.empty()) return std::string("build setting devServer is not an origin");
        origins.push_back(dev->origin());
        start_url = dev->origin() + "/";
    }

    return AppContext{
        AssetReader(assets),
        make_interface_scripts(true),
        resolve_facility_permissions(config::window_label, origins),
        std::get<UrlScope>(std::move(scope)),
        {std::string(config::deep_link_scheme)},
        origins,
        start_url,
    };
}

}  // namespace lumaro
