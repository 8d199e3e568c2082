import { settingsStore, type SettingValue } from '../storage/settings-store';
import type { CollectionView } from './collection-view';
import { builtInThemes, copyThemes, type Theme } from './themes';
import { logFailure } from '../failures/log-failure';

// The only code that names the settings keys. A read of a missing key gives null; a write is a
// set followed by a save, which persists the whole store.

const DEFAULT_COLLECTION_KEY = 'default-collection';
const COLOR_MODE_KEY = 'color-mode';
const COLLECTION_VIEW_KEY_PREFIX = 'collection-views-';
const PAGE_WIDTH_KEY = 'page-width';
const THEME_LIST_KEY = 'theme-list';
const FOLDED_NOTES_KEY_PREFIX = 'positional-folds-';

async function store(key: string, value: SettingValue): Promise<void> {
  await settingsStore.set(key, value);
  await settingsStore.save();
}

/** Removes the key, then saves: absence is a value too ("never chose"). */
async function remove(key: string): Promise<void> {
  await settingsStore.delete(key);
  await settingsStore.save();
}

/**
 * A write whose callers do not wait for it: a failure goes to the console, and the page goes on
 * with the value it holds. The promise settles once the write is over, for callers that want order.
 */
function storeInBackground(key: string, value: SettingValue): Promise<void> {
  return store(key, value).catch(logFailure(`storing the setting ${key}`));
}

function collectionViewKey(collectionId: number): string {
  return `${COLLECTION_VIEW_KEY_PREFIX}${collectionId}`;
}

/** The collection the quick-note page preselects; no page writes it. */
export function getDefaultCollection(): Promise<number | null> {
  return settingsStore.get<number>(DEFAULT_COLLECTION_KEY);
}

/** True for dark, false for light, null when the user never chose. */
export function getColorMode(): Promise<boolean | null> {
  return settingsStore.get<boolean>(COLOR_MODE_KEY);
}

export function setColorMode(dark: boolean): Promise<void> {
  return store(COLOR_MODE_KEY, dark);
}

/** Forgets the stored choice: the window follows the system's preference again. */
export function clearColorMode(): Promise<void> {
  return remove(COLOR_MODE_KEY);
}

export function getCollectionView(collectionId: number): Promise<CollectionView | null> {
  return settingsStore.get<CollectionView>(collectionViewKey(collectionId));
}

export function setCollectionView(view: CollectionView): Promise<void> {
  return storeInBackground(collectionViewKey(view.id), view);
}

/**
 * The ids of the notes whose branches are folded in positional `positionalId`; anything stored
 * there that is not a list of note ids reads as nothing folded.
 */
export async function getFoldedNotes(positionalId: number): Promise<number[]> {
  const stored = await settingsStore.get<unknown>(`${FOLDED_NOTES_KEY_PREFIX}${positionalId}`);
  if (!Array.isArray(stored)) return [];
  return stored.filter((id): id is number => Number.isSafeInteger(id));
}

export function setFoldedNotes(positionalId: number, noteIds: readonly number[]): Promise<void> {
  return storeInBackground(`${FOLDED_NOTES_KEY_PREFIX}${positionalId}`, [...noteIds]);
}

/** Maximum page width in pixels, or null when never set. */
export function getPageWidth(): Promise<number | null> {
  return settingsStore.get<number>(PAGE_WIDTH_KEY);
}

export function setPageWidth(width: number): Promise<void> {
  return store(PAGE_WIDTH_KEY, width);
}

/**
 * The stored theme list. On first use (no list stored) the built-in themes become the list: they
 * are stored without waiting and a copy of them is returned, so edits never reach the built-in
 * definitions.
 */
export async function getThemeList(): Promise<Theme[]> {
  const stored = await settingsStore.get<Theme[]>(THEME_LIST_KEY);
  if (stored !== null) return stored;
  void storeInBackground(THEME_LIST_KEY, copyThemes(builtInThemes));
  return copyThemes(builtInThemes);
}

/** The stored themes that are not built in, in list order; null when there are none. */
export async function getUserThemes(): Promise<Theme[] | null> {
  const stored = await settingsStore.get<Theme[]>(THEME_LIST_KEY);
  const userThemes = stored?.filter((theme) => theme.system !== true) ?? [];
  return userThemes.length > 0 ? userThemes : null;
}

export function setThemeList(themes: Theme[]): Promise<void> {
  return storeInBackground(THEME_LIST_KEY, themes);
}
