// The notice at the bottom of the window: what just happened, with an Undo button after an
// action that removed something.
import { writable } from 'svelte/store';

export interface Notice {
  /** Tells two notices with the same text apart, so that each is shown for its full time. */
  serial: number;
  text: string;
  /** Whether the notice offers to undo the step it tells of. */
  undoable: boolean;
}

/** How long a notice stays, unless the pointer or the keyboard focus is on it. */
export const NOTICE_MS = 10_000;

export const notice = writable<Notice | null>(null);

let serial = 0;

export function announce(text: string, undoable = false): void {
  serial += 1;
  notice.set({ serial, text, undoable });
}

export function dismissNotice(): void {
  notice.set(null);
}

/** "Note deleted", "3 notes deleted". */
export function countedText(count: number, one: string, many: string): string {
  return count === 1 ? one : `${count} ${many}`;
}
