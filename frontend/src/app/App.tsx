import { Button } from '@heroui/react';

export function App() {
  return (
    <main className="flex min-h-screen items-center justify-center">
      <Button variant="primary">lumaro</Button>
    </main>
  );
}
