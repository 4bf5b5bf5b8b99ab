// Collapsible sidebar of the wide layout: brand, navigation, AI entry, profile and store cards.
import { Button, Skeleton } from '@heroui/react';
import clsx from 'clsx';
import { useCallback, useState, type ReactNode } from 'react';
import { LuBot, LuChevronDown, LuChevronRight, LuPanelLeftClose, LuStore } from 'react-icons/lu';
import { useNavigate } from 'react-router';
import { ProductIcon } from '@/components/ProductIcon';
import { useOrganization, useOrganizationRole } from '@/lib/organization/OrganizationProvider';
import { AiClientMarks } from './AiClientMarks';
import { AI_ENTRY_KEY, navigationItemsForRole, type NavigationItem } from './navigationItems';
import { ProfileMenu } from './ProfileMenu';
import { StoreList } from './StoreList';
import { StoreLogo } from './StoreLogo';
import { useStoreSelection } from './useStoreSelection';

const EXPANDED_WIDTH = 240;
const COLLAPSED_WIDTH = 64;

function SideCard({ children, className }: { children: ReactNode; className?: string }) {
  return <div className={clsx('rounded-[24px] bg-surface p-2 shadow-raised', className)}>{children}</div>;
}

function NavButton({
  item,
  current,
  collapsed,
  onPress,
  trailing,
}: {
  item: NavigationItem;
  current: boolean;
  collapsed: boolean;
  onPress: () => void;
  trailing?: ReactNode;
}) {
  const Icon = item.icon;
  return (
    <button
      type="button"
      onClick={onPress}
      aria-current={current ? 'page' : undefined}
      aria-label={collapsed ? item.title : undefined}
      title={collapsed ? item.title : undefined}
      className={clsx(
        'nav-item flex h-12 w-full items-center gap-3 rounded-[14px] text-sm transition-colors',
        collapsed ? 'justify-center' : 'px-3',
        current ? 'text-foreground' : 'text-muted hover:text-foreground',
      )}
    >
      <Icon aria-hidden="true" size={20} className={clsx('shrink-0', current && 'text-[var(--accent)]')} />
      {!collapsed && <span className="truncate">{item.title}</span>}
      {!collapsed && trailing}
    </button>
  );
}

function StoreCard({ collapsed }: { collapsed: boolean }) {
  const { currentOrganization, organizations, loading } = useOrganization();
  const [open, setOpen] = useState(false);
  const close = useCallback(() => setOpen(false), []);
  const select = useStoreSelection(close);
  if (collapsed) {
    return (
      <SideCard className="flex justify-center py-3 text-muted">
        <LuStore aria-hidden="true" size={20} />
      </SideCard>
    );
  }
  return (
    <SideCard>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="flex w-full items-center gap-3 rounded-[14px] p-1.5 text-left hover:bg-default"
      >
        {loading ? (
          <span className="flex flex-1 items-center gap-3" aria-hidden="true">
            <Skeleton className="h-8 w-8 rounded-[10px]" />
            <Skeleton className="h-3 flex-1 rounded-full" />
          </span>
        ) : currentOrganization ? (
          <>
            <StoreLogo logo={currentOrganization.logo} />
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-sm font-semibold">{currentOrganization.name}</span>
              <span className="truncate text-[10px] text-muted">{currentOrganization.slug}</span>
            </span>
          </>
        ) : (
          <span className="flex-1 text-sm text-muted">Tidak ada toko</span>
        )}
        <LuChevronDown aria-hidden="true" className={clsx('shrink-0 text-muted transition-transform duration-200', open && 'rotate-180')} />
      </button>
      {open && (
        <div className="mt-1 max-h-48 overflow-y-auto">
          <StoreList current={currentOrganization} stores={organizations} loading={loading} onSelect={select} />
        </div>
      )}
    </SideCard>
  );
}

export function Sidebar({ pageKey }: { pageKey: string | null }) {
  const navigate = useNavigate();
  const role = useOrganizationRole();
  const [collapsed, setCollapsed] = useState(false);
  const items = navigationItemsForRole(role);
  const aiItem = items.find((item) => item.key === AI_ENTRY_KEY);
  const pageItems = items.filter((item) => item.key !== AI_ENTRY_KEY);
  const go = (key: string) => navigate(`/${key}`);

  return (
    <aside
      className="flex h-full shrink-0 flex-col gap-3 overflow-y-auto overflow-x-hidden transition-[width] duration-300"
      style={{ width: collapsed ? COLLAPSED_WIDTH : EXPANDED_WIDTH }}
    >
      <SideCard className="flex h-14 shrink-0 items-center">
        {collapsed ? (
          <Button
            isIconOnly
            variant="ghost"
            aria-label="Perluas sidebar"
            className="group relative mx-auto overflow-hidden"
            onPress={() => setCollapsed(false)}
          >
            <span className="transition-transform duration-200 group-hover:-translate-x-10">
              <ProductIcon width={22} height={26} />
            </span>
            <LuChevronRight
              aria-hidden="true"
              className="absolute translate-x-10 transition-transform duration-200 group-hover:translate-x-0"
            />
          </Button>
        ) : (
          <div className="flex w-full items-center gap-2 pl-2">
            <ProductIcon width={24} height={28} />
            <span className="flex-1 text-lg font-extrabold tracking-tight">lumaro</span>
            <Button isIconOnly variant="ghost" aria-label="Ciutkan sidebar" onPress={() => setCollapsed(true)}>
              <LuPanelLeftClose />
            </Button>
          </div>
        )}
      </SideCard>

      <SideCard className="shrink-0">
        <nav aria-label="Navigasi" className="flex flex-col gap-0.5">
          {pageItems.map((item) => (
            <NavButton key={item.key} item={item} current={item.key === pageKey} collapsed={collapsed} onPress={() => go(item.key)} />
          ))}
        </nav>
      </SideCard>

      {aiItem && (
        <SideCard className="shrink-0">
          <nav aria-label="Asisten AI">
            <NavButton
              item={{ ...aiItem, icon: LuBot }}
              current={pageKey === AI_ENTRY_KEY}
              collapsed={collapsed}
              onPress={() => go(AI_ENTRY_KEY)}
              trailing={<AiClientMarks />}
            />
          </nav>
        </SideCard>
      )}

      <div className="mt-auto flex shrink-0 flex-col gap-3">
        <SideCard>
          <ProfileMenu collapsed={collapsed} />
        </SideCard>
        <StoreCard collapsed={collapsed} />
      </div>
    </aside>
  );
}
