/// <reference types="svelte" />
/// <reference types="vite/client" />

/** Milliseconds since the epoch at page-build time, as text; equals the version record's value. */
declare const __VELLIX_BUILD_VERSION__: string;
