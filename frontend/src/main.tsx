import { ThemeProvider } from 'next-themes';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { createBrowserRouter, RouterProvider } from 'react-router';
import { routes } from './app/routes';
import { loadProtectedEntries } from './lib/session/protectedStorage';
import { isDesktopShell } from './lib/shell/isDesktopShell';
import './index.css';

async function start() {
  // The session's synchronous readers need the shell's protected entries before any route renders.
  if (isDesktopShell()) await loadProtectedEntries();
  const router = createBrowserRouter(routes);
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <ThemeProvider attribute={['class', 'data-theme']} storageKey="theme" defaultTheme="system" enableSystem>
        <RouterProvider router={router} />
      </ThemeProvider>
    </StrictMode>,
  );
}

void start();
