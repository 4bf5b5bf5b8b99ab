// Addresses fixed when the application is built (build-settings.json, shared with the native build).
export interface BuildSettings {
  apiBase: string;
  authBase: string;
  webOrigin: string;
  webSecondOrigin: string;
  authHostPattern: string;
  googleAccountsHost: string;
  editorDeepLinkHost: string;
  fontsBase: string;
  devServer: string;
  /** The desktop application's local print agent, `host:port` on loopback. */
  printAgentAddress: string;
}

declare const __LUMARO_BUILD_SETTINGS__: BuildSettings;

export const buildSettings: BuildSettings = __LUMARO_BUILD_SETTINGS__;
