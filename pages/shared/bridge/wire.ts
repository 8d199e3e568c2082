// The shapes that cross the bridge between the pages and the host, typed once for every module.

export type JsonValue =
  null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** Named arguments of a command; a key named like a message field replaces that field. */
export type InvokeArgs = Record<string, unknown>;

/** Page to host: one command, with the ids of the success and error callbacks. */
export interface CommandMessage extends InvokeArgs {
  cmd: string;
  callback: number;
  error: number;
}

/** Host to page: a command's result, or the reason it failed (as a rule a text). */
export type Answer = JsonValue;

/** Page to host, once a document has loaded: its URL. Posted by the bridge script. */
export const PAGE_LOADED_COMMAND = '__initialized';
export interface PageLoadedNotice extends CommandMessage {
  cmd: typeof PAGE_LOADED_COMMAND;
  url: string;
}

/**
 * Host to page: one delivered event, as the bridge script hands it to each listener. `id` is the
 * listener's id, null while the host has not answered its listen command yet.
 */
export interface EventRecord<T = JsonValue> {
  event: string;
  windowLabel: string | null;
  payload: T;
  id: number | null;
}

export const CORE_COMMAND = 'core';
export const MODULE_KEY = '__module';

/**
 * What `Window.manage` does to a window. The bridge script sends the last two for drag regions:
 * a press starts moving the window, a double press toggles maximise.
 */
export type WindowOperation =
  'minimize' | 'toggleMaximize' | 'close' | 'startDragging' | '__toggleMaximize';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
  directory?: boolean;
  recursive?: boolean;
  defaultPath?: string;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
}

/** A base-folder choice for file commands; the pages send none. */
export interface FsOptions {
  dir?: number;
}

/** The `message` of each core module, discriminated by its `cmd`. */
export interface CoreMessages {
  App: { cmd: 'getAppVersion' } | { cmd: 'getAppName' } | { cmd: 'takeImportFile' };
  Process: { cmd: 'exit'; exitCode: number };
  Fs:
    | { cmd: 'readTextFile'; path: string; options: FsOptions }
    | { cmd: 'writeFile'; path: string; contents: number[]; options: FsOptions };
  Window: {
    cmd: 'manage';
    data: { label?: string; cmd: { type: WindowOperation } };
  };
  Event:
    | { cmd: 'listen'; event: string; windowLabel: string | null; handler: number }
    | { cmd: 'unlisten'; event: string; eventId: number }
    | { cmd: 'emit'; event: string; windowLabel?: string; payload?: JsonValue };
  Dialog:
    | { cmd: 'openDialog'; options: OpenDialogOptions }
    | { cmd: 'saveDialog'; options: SaveDialogOptions };
  /** Opens a web address with the system's handler; the bridge script sends it for links. */
  Shell: { cmd: 'open'; path: string };
}

export type CoreModule = keyof CoreMessages;
export type CoreMessage = CoreMessages[CoreModule];

export interface WindowMetadata {
  __windows: { label: string }[];
  __currentWindow: { label: string };
}
