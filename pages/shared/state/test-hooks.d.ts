// What main.ts puts on the window for end-to-end tests, only while the web view is automated.
declare global {
  interface Window {
    __vellixTestHooks?: {
      data: typeof import('../data');
      settings: typeof import('./settings');
      state: typeof import('./index');
    };
  }
}

export {};
