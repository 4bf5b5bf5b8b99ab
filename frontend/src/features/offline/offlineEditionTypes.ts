// What the offline chunk gives the frame: its provider and its settings section.
import type { ComponentType, ReactNode } from 'react';

export interface OfflineEdition {
  Provider: ComponentType<{ children: ReactNode }>;
  SettingsSection: ComponentType;
}
