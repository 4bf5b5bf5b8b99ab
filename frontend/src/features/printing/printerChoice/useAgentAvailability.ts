// The desktop application's own print agent: whether it failed to listen, asked once per visit of the
// printer tab. A shell without the command, or any failure to ask, shows nothing.
import { useEffect, useState } from 'react';
import { printAgentStatus } from '@/features/printing/transports/desktopCommands';

export function useAgentUnavailable(desktop: boolean): boolean {
  const [unavailable, setUnavailable] = useState(false);
  useEffect(() => {
    if (!desktop) return;
    let current = true;
    printAgentStatus()
      .then((status) => {
        if (current) setUnavailable(status?.listening === false);
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [desktop]);
  return unavailable;
}
