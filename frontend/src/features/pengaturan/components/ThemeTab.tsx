// "Tema": the light, dark or system theme, and which one is in effect.
import { Description, Label, Radio, RadioGroup } from '@heroui/react';
import { useTheme } from 'next-themes';
import { useEffect, useState } from 'react';
import type { IconType } from 'react-icons';
import { LuMonitor, LuMoon, LuSun } from 'react-icons/lu';

type ThemeChoice = 'light' | 'dark' | 'system';

const THEME_OPTIONS: readonly { value: ThemeChoice; label: string; description: string; icon: IconType }[] = [
  { value: 'light', label: 'Terang', description: 'Gunakan tema terang', icon: LuSun },
  { value: 'dark', label: 'Gelap', description: 'Gunakan tema gelap', icon: LuMoon },
  { value: 'system', label: 'Sistem', description: 'Ikuti pengaturan sistem', icon: LuMonitor },
];

export function currentThemeText(choice: string | undefined, systemTheme: string | undefined): string {
  const resolved = choice === 'system' ? systemTheme : choice;
  const name = resolved === 'dark' ? 'Gelap' : 'Terang';
  return choice === 'system' ? `${name} (Sistem)` : name;
}

export function ThemeTab() {
  const { theme, setTheme, systemTheme } = useTheme();
  // The stored choice is known only in the browser; until then the group shows "system".
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  return (
    <div className="flex max-w-xl flex-col gap-4">
      <RadioGroup name="theme" value={mounted ? (theme ?? 'system') : 'system'} onChange={setTheme}>
        <Label>Tema Aplikasi</Label>
        <Description>Pilih tema yang sesuai dengan preferensi Anda</Description>
        {THEME_OPTIONS.map(({ value, label, description, icon: Icon }) => (
          <Radio key={value} value={value}>
            <Radio.Content className="flex items-center gap-3">
              <Radio.Control>
                <Radio.Indicator />
              </Radio.Control>
              <Icon aria-hidden="true" />
              {label}
            </Radio.Content>
            <Description>{description}</Description>
          </Radio>
        ))}
      </RadioGroup>
      {mounted && (
        <p className="rounded-xl bg-default p-3 text-sm">
          Tema saat ini: <strong>{currentThemeText(theme, systemTheme)}</strong>
        </p>
      )}
    </div>
  );
}
