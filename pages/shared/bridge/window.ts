import { invokeCore } from './host-bridge';
import type { WindowOperation } from './wire';

const FALLBACK_LABEL = 'main';

/** The window this page runs in. It only addresses that existing window, never creates one. */
export class WindowHandle {
  constructor(readonly label: string) {}

  minimize(): Promise<void> {
    return this.#manage('minimize');
  }

  toggleMaximize(): Promise<void> {
    return this.#manage('toggleMaximize');
  }

  /** Closing the last window ends the program, so the answer may never arrive. */
  close(): Promise<void> {
    return this.#manage('close');
  }

  #manage(type: WindowOperation): Promise<void> {
    return invokeCore<null>('Window', {
      cmd: 'manage',
      data: { label: this.label, cmd: { type } },
    }).then(() => undefined);
  }
}

export function currentWindow(): WindowHandle {
  const label = window.__VELLIX_METADATA__?.__currentWindow?.label;
  if (typeof label === 'string') return new WindowHandle(label);
  console.warn(`window metadata is missing; addressing the window "${FALLBACK_LABEL}"`);
  return new WindowHandle(FALLBACK_LABEL);
}
