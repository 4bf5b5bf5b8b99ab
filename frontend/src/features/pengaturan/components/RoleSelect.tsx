// The select of a member's role, "Admin" or "User".
import { Label, ListBox, Select } from '@heroui/react';
import type { StoreRole } from '@/lib/api/organizations';
import { ROLE_CHOICES } from '../storeRules';

export function RoleSelect({
  label,
  hideLabel = false,
  value,
  onChange,
}: {
  label: string;
  hideLabel?: boolean;
  value: StoreRole;
  onChange: (role: StoreRole) => void;
}) {
  return (
    <Select value={value} onChange={(key) => onChange(key as StoreRole)} aria-label={hideLabel ? label : undefined}>
      {!hideLabel && <Label>{label}</Label>}
      <Select.Trigger>
        <Select.Value />
        <Select.Indicator />
      </Select.Trigger>
      <Select.Popover>
        <ListBox>
          {ROLE_CHOICES.map((choice) => (
            <ListBox.Item key={choice.value} id={choice.value} textValue={choice.label}>
              {choice.label}
            </ListBox.Item>
          ))}
        </ListBox>
      </Select.Popover>
    </Select>
  );
}
