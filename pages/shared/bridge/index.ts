// The page side of the command bridge and of the host's core services.
export { invoke, invokeCore, type InjectedBridge } from './host-bridge';
export { emit, listen, once, unlisten, type EventHandler, type UnlistenFn } from './events';
export { currentWindow, WindowHandle } from './window';
export * as dialog from './dialog';
export * as fs from './fs';
export * as process from './process';
export * as app from './app';
export type * from './wire';
