import type { InjectedBridge } from './host-bridge';
import type { WindowMetadata } from './wire';

// What the host's injected scripts put on the window before any page script runs.
declare global {
  interface Window {
    __VELLIX__?: InjectedBridge;
    __VELLIX_METADATA__?: WindowMetadata;
  }
}

export {};
