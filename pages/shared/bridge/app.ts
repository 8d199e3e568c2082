import { invokeCore } from './host-bridge';

export function getVersion(): Promise<string> {
  return invokeCore<string>('App', { cmd: 'getAppVersion' });
}

/**
 * The collection file the user named when starting the program (this start, or a later one that
 * handed it here), once: later calls give null until another is named.
 */
export function takeImportFile(): Promise<string | null> {
  return invokeCore<string | null>('App', { cmd: 'takeImportFile' });
}
