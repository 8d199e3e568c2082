import { invokeCore } from './host-bridge';
import type { OpenDialogOptions, SaveDialogOptions } from './wire';

/**
 * Shows the system's open dialog, modal to this window. Resolves the picked path (an array of
 * paths with `multiple`), or null when the user cancels. Picked paths become readable.
 */
export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions & { multiple?: false }): Promise<string | null>;
export function open(options?: OpenDialogOptions): Promise<string | string[] | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invokeCore<string | string[] | null>('Dialog', { cmd: 'openDialog', options });
}

/** Shows the system's save dialog; resolves the chosen path, which becomes writable, or null. */
export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invokeCore<string | null>('Dialog', { cmd: 'saveDialog', options });
}
