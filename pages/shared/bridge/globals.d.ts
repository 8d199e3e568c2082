import type { CommandMessage, WindowMetadata } from './wire';

// What the host's injected scripts put on the window before any page script runs.
declare global {
  interface Window {
    __vellixPost?: (message: CommandMessage) => void;
    __VELLIX_METADATA__?: WindowMetadata;
    [callback: `_${number}`]: ((value: unknown) => unknown) | undefined;
  }
}

export {};
