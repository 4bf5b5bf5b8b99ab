// Holds a failure of one chart or draft card (its chunk or its drawing) to that card: it shows nothing in its
// place, and the chat with its other answers stays.
import { Component, type ReactNode } from 'react';

export class AnswerBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
