import type { Route } from './shared/router/match-route';

// The program's pages by path; every other path shows the error page.
export const routes: readonly Route[] = [
  { path: '/', load: () => import('./home/HomePage.svelte') },
  { path: '/collection', load: () => import('./collection/CollectionPage.svelte') },
  { path: '/quicknote', load: () => import('./quicknote/QuickNotePage.svelte') },
  { path: '/settings', load: () => import('./settings/SettingsPage.svelte') },
  { path: '/themeeditor', load: () => import('./themeeditor/ThemeEditorPage.svelte') },
];
