// The address where the web edition looks for the desktop application's print agent: the build
// setting both builds read (build-settings.json, or the file LUMARO_BUILD_SETTINGS names).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const settingsPath = process.env.LUMARO_BUILD_SETTINGS ?? fileURLToPath(new URL('../../build-settings.json', import.meta.url));
const { printAgentAddress } = JSON.parse(readFileSync(settingsPath, 'utf8')) as { printAgentAddress: string };

export const PRINT_AGENT_ORIGIN = `http://${printAgentAddress}`;
