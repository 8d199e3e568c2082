import { invokeCore } from './host-bridge';

/** Ends the program at once with `code`; on success no answer arrives, so the promise stays pending. */
export function exit(code = 0): Promise<void> {
  return invokeCore<null>('Process', { cmd: 'exit', exitCode: code }).then(() => undefined);
}
