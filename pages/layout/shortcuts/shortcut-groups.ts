// The keyboard shortcuts sheet is read from the tables the key handlers look their keys up in,
// so it lists exactly what the program answers to.

import { holderKeys } from '../../collection/holder-keys';
import { selectionKeys } from '../../collection/holder-selection';
import { pageKeys } from '../../collection/page-keys';
import { keyLabel, type KeyBinding } from '../../shared/keys/key-binding';
import { noteKeys } from '../../shared/note/note-keys';
import { undoKeys } from '../../shared/undo/undo-keys';
import { menuKeyBindings } from '../../shared/widgets/menu-keys';
import { frameKeys } from '../frame-actions';
import { historyKeys } from '../history-keys';
import { findKeys, searchPanelKeys } from '../search/search-keys';

type AnyTable = readonly KeyBinding<string>[];

/** A heading of the sheet and the tables whose keys it lists. */
export interface ShortcutTables {
  title: string;
  tables: readonly AnyTable[];
}

export const shortcutTables: readonly ShortcutTables[] = [
  { title: 'Everywhere', tables: [frameKeys, undoKeys, historyKeys] },
  { title: 'Home and collection pages', tables: [findKeys] },
  { title: "A collection's notes", tables: [pageKeys] },
  { title: 'In a note (Free-Edit)', tables: [noteKeys, selectionKeys] },
  { title: "On a note's holder (after Escape)", tables: [holderKeys, selectionKeys] },
  { title: 'Find notes', tables: [searchPanelKeys] },
  { title: 'Menus', tables: [menuKeyBindings] },
];

export interface ShortcutRow {
  /** The keys that do it, "Tab" or "Ctrl+→" (several joined). */
  keys: string[];
  does: string;
}

export interface ShortcutGroup {
  title: string;
  rows: ShortcutRow[];
}

/** One row per thing done, its keys in table order; bindings another table describes are left out. */
function rowsOf(tables: readonly AnyTable[]): ShortcutRow[] {
  const rows = new Map<string, ShortcutRow>();
  for (const binding of tables.flat()) {
    if (binding.does === null) continue;
    const label = keyLabel(binding);
    const row = rows.get(binding.does) ?? { keys: [], does: binding.does };
    if (!row.keys.includes(label)) row.keys.push(label);
    rows.set(binding.does, row);
  }
  return [...rows.values()];
}

export const shortcutGroups: readonly ShortcutGroup[] = shortcutTables.map(({ title, tables }) => ({
  title,
  rows: rowsOf(tables),
}));
