import { useCallback, useRef, useState, type TouchEvent } from 'react';
import { canArmPull, pullDistance, releaseTriggers, type ScrollNode } from './pullToRefresh';

interface Gesture {
  x: number;
  y: number;
  scrollTop: number;
}

export interface PullToRefresh {
  distance: number;
  refreshing: boolean;
  onTouchStart: (event: TouchEvent<HTMLElement>) => void;
  onTouchMove: (event: TouchEvent<HTMLElement>) => void;
  onTouchEnd: () => void;
  onTouchCancel: () => void;
}

export function usePullToRefresh(refresh: () => Promise<void>): PullToRefresh {
  const [distance, setDistance] = useState(0);
  const [refreshing, setRefreshing] = useState(false);
  const gesture = useRef<Gesture | null>(null);
  const distanceRef = useRef(0);
  const refreshingRef = useRef(false);

  const setPull = (value: number) => {
    distanceRef.current = value;
    setDistance(value);
  };

  const onTouchStart = useCallback((event: TouchEvent<HTMLElement>) => {
    const container = event.currentTarget;
    const touch = event.touches[0];
    const target = event.target instanceof Element ? (event.target as unknown as ScrollNode) : null;
    if (!touch || !canArmPull(target, container as unknown as ScrollNode, refreshingRef.current)) {
      gesture.current = null;
      return;
    }
    gesture.current = { x: touch.clientX, y: touch.clientY, scrollTop: container.scrollTop };
  }, []);

  const onTouchMove = useCallback((event: TouchEvent<HTMLElement>) => {
    const start = gesture.current;
    const touch = event.touches[0];
    if (!start || !touch) return;
    if (event.currentTarget.scrollTop !== start.scrollTop) {
      gesture.current = null;
      setPull(0);
      return;
    }
    const next = pullDistance(touch.clientX - start.x, touch.clientY - start.y);
    if (next !== null) setPull(next);
  }, []);

  const onTouchEnd = useCallback(() => {
    const armed = gesture.current !== null;
    gesture.current = null;
    const pulled = distanceRef.current;
    setPull(0);
    if (!armed || !releaseTriggers(pulled)) return;
    refreshingRef.current = true;
    setRefreshing(true);
    refresh().finally(() => {
      refreshingRef.current = false;
      setRefreshing(false);
    });
  }, [refresh]);

  const onTouchCancel = useCallback(() => {
    gesture.current = null;
    setPull(0);
  }, []);

  return { distance, refreshing, onTouchStart, onTouchMove, onTouchEnd, onTouchCancel };
}
