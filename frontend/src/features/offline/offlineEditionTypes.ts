// What the offline chunk gives the frame: its provider, its settings section and the cashier's block.
import type { ComponentType, ReactNode } from 'react';

export interface OfflineEdition {
  Provider: ComponentType<{ children: ReactNode }>;
  SettingsSection: ComponentType;
  CashierBlock: ComponentType;
}
