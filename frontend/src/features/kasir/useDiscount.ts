// Discount state of the cashier page, with the code lookup 500 ms after the typed code last changed.
import { useCallback, useEffect, useRef, useState } from 'react';
import { getDiscountByCode } from '@/lib/api/discounts';
import { INITIAL_DISCOUNT, LOOKUP_FAILED_TEXT, type DirectKind, type DiscountMode, type DiscountState } from './discountRules';

export const CODE_LOOKUP_DELAY_MS = 500;

export interface DiscountControls {
  discount: DiscountState;
  setCode: (code: string) => void;
  setMode: (mode: DiscountMode) => void;
  setKind: (kind: DirectKind) => void;
  setValue: (value: number | null) => void;
  resetDiscount: () => void;
}

export function useDiscount(): DiscountControls {
  const [discount, setDiscount] = useState<DiscountState>(INITIAL_DISCOUNT);
  // Each lookup takes a ticket; an answer whose ticket is no longer the newest is dropped.
  const lookupTicket = useRef(0);

  const { mode, code } = discount;
  useEffect(() => {
    if (mode !== 'kode') return;
    const trimmed = code.trim();
    const timer = setTimeout(() => {
      const ticket = ++lookupTicket.current;
      if (!trimmed) {
        setDiscount((state) => ({ ...state, found: null, lookupError: '', lookingUp: false }));
        return;
      }
      setDiscount((state) => ({ ...state, lookingUp: true }));
      const stillCurrent = () => ticket === lookupTicket.current;
      getDiscountByCode(trimmed)
        .then((found) => {
          if (!stillCurrent()) return;
          setDiscount((state) =>
            state.code.trim() === trimmed
              ? { ...state, found: { code: trimmed, discount: found }, lookupError: '', lookingUp: false }
              : { ...state, lookingUp: false },
          );
        })
        .catch(() => {
          if (!stillCurrent()) return;
          setDiscount((state) =>
            state.code.trim() === trimmed
              ? { ...state, found: null, lookupError: LOOKUP_FAILED_TEXT, lookingUp: false }
              : { ...state, lookingUp: false },
          );
        });
    }, CODE_LOOKUP_DELAY_MS);
    return () => clearTimeout(timer);
  }, [mode, code]);

  const setCode = useCallback((next: string) => setDiscount((state) => ({ ...state, code: next })), []);

  // The tabs also report the mode already shown (when the dialog opens again): that must not drop a
  // lookup on its way, whose answer would never end "Memeriksa kode".
  const shownMode = useRef(mode);
  shownMode.current = mode;
  const setMode = useCallback((next: DiscountMode) => {
    if (shownMode.current === next) return;
    lookupTicket.current += 1;
    setDiscount((state) => {
      if (state.mode === next) return state;
      return next === 'direct'
        ? { ...state, mode: next, code: '', found: null, lookupError: '', lookingUp: false }
        : { ...state, mode: next, value: 0 };
    });
  }, []);

  const setKind = useCallback((kind: DirectKind) => setDiscount((state) => ({ ...state, kind, value: 0 })), []);
  const setValue = useCallback((value: number | null) => setDiscount((state) => ({ ...state, value })), []);
  const resetDiscount = useCallback(() => {
    lookupTicket.current += 1;
    setDiscount(INITIAL_DISCOUNT);
  }, []);

  return { discount, setCode, setMode, setKind, setValue, resetDiscount };
}
