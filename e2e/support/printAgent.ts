// The address where the web edition looks for the desktop application's print agent.
export const PRINT_AGENT_ORIGIN = 'http://127.0.0.1:47821';
