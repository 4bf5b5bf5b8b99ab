import { ThemeProvider } from 'next-themes';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { createBrowserRouter, RouterProvider } from 'react-router';
import { rootRoutes } from './app/routes';
import { loadOfflineEdition } from './features/offline';
import { loadProtectedEntries } from './lib/session/protectedStorage';
import { isDesktopShell } from './lib/shell/isDesktopShell';
import './index.css';

async function start() {
  // The session's synchronous readers need the shell's protected entries before any route renders.
  // The offline store must be in place before a session is refreshed: the refresh opens its account.
  if (isDesktopShell()) await Promise.all([loadProtectedEntries(), loadOfflineEdition()]);
  const router = createBrowserRouter(rootRoutes);
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <ThemeProvider attribute={['class', 'data-theme']} storageKey="theme" defaultTheme="system" enableSystem>
        <RouterProvider router={router} />
      </ThemeProvider>
    </StrictMode>,
  );
}

void start();
