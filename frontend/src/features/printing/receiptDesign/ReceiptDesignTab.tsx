// The settings tab "Desain Struk" (for store admins): the current store's receipt design. The editor starts
// afresh for every user and store, so a working copy never crosses stores. After a save the store list
// reloads quietly, so the tab stays on screen with its message while the cashier gets the new design.
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import * as text from './designTexts';
import { ReceiptDesignEditor } from './ReceiptDesignEditor';

export function ReceiptDesignTab() {
  const { user } = useAuth();
  const { currentOrganization, refreshOrganizations } = useOrganization();
  if (!currentOrganization) return <p className="text-sm">{text.NO_STORE}</p>;
  return (
    <section className="flex flex-col gap-4" aria-labelledby="receipt-design-heading">
      <h2 id="receipt-design-heading" className="text-xl font-bold">
        {text.HEADING}
      </h2>
      <p className="text-sm text-default-600">{text.intro(currentOrganization.name)}</p>
      <ReceiptDesignEditor
        key={`${user?.id ?? ''}:${currentOrganization.id}`}
        store={currentOrganization}
        onSaved={() => refreshOrganizations(currentOrganization.id, { quiet: true })}
      />
    </section>
  );
}
