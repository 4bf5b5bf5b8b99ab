import { useTheme } from 'next-themes';

// Reads the stored choice, not the resolved one: only "dark" reads as dark, so "system" is light.
export function useThemeChoice(): { isDark: boolean; toggle: () => void } {
  const { theme, setTheme } = useTheme();
  const isDark = theme === 'dark';
  return { isDark, toggle: () => setTheme(isDark ? 'light' : 'dark') };
}
