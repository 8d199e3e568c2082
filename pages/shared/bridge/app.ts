import { invokeCore } from './invoke';

export function getVersion(): Promise<string> {
  return invokeCore<string>('App', { cmd: 'getAppVersion' });
}

export function getName(): Promise<string> {
  return invokeCore<string>('App', { cmd: 'getAppName' });
}
