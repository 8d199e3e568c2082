import HomePage from './home/HomePage.svelte';
import type { Route } from './shared/router/match-route';

// The program's pages by path; every other path shows the error page. The home page is shown at
// every start, so it comes with the first scripts; the others load on their first visit.
export const routes: readonly Route[] = [
  { path: '/', load: () => Promise.resolve({ default: HomePage }) },
  { path: '/collection', load: () => import('./collection/CollectionPage.svelte') },
  { path: '/quicknote', load: () => import('./quicknote/QuickNotePage.svelte') },
  { path: '/settings', load: () => import('./settings/SettingsPage.svelte') },
  { path: '/themeeditor', load: () => import('./themeeditor/ThemeEditorPage.svelte') },
];
