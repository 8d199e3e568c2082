import { listen } from '../bridge/events';
import { currentWindow } from '../bridge/window';
import { flushPendingEdits } from './pending-edits';

// The host announces a close that the system asked for (Alt+F4, the window manager) and waits a
// short while before it closes the window itself; storing pending edits first keeps them.
export const CLOSE_REQUESTED_EVENT = 'vellix://close-requested';

/** Stores pending edits, then closes the window. Used by every close the page starts. */
export async function closeWindowSafely(): Promise<void> {
  await flushPendingEdits();
  await currentWindow().close();
}

/** Answers the host's close request for as long as the page lives. */
export function answerCloseRequests(): Promise<() => Promise<void>> {
  return listen(CLOSE_REQUESTED_EVENT, () => {
    void closeWindowSafely();
  });
}
