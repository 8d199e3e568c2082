import { invokeCore } from './host-bridge';

export function getVersion(): Promise<string> {
  return invokeCore<string>('App', { cmd: 'getAppVersion' });
}
