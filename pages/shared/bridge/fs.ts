import { invokeCore } from './host-bridge';

// Only paths picked in a dialog during this run are allowed; the host refuses the rest.

export function readTextFile(path: string): Promise<string> {
  return invokeCore<string>('Fs', { cmd: 'readTextFile', path, options: {} });
}

/** Creates or truncates the file and writes `text` as UTF-8. */
export function writeTextFile(path: string, text: string): Promise<void> {
  const contents = Array.from(new TextEncoder().encode(text));
  return invokeCore<null>('Fs', { cmd: 'writeFile', path, contents, options: {} }).then(
    () => undefined,
  );
}
