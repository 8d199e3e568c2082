import { describe, expect, it } from 'vitest';
import { lookUpKey } from '../../shared/keys/key-binding';
import { shortcutGroups, shortcutTables } from './shortcut-groups';

describe('the shortcuts sheet', () => {
  // A binding listed on the sheet but shadowed by an earlier one of its table would be a key the
  // sheet promises and the handler does not keep.
  const listed = shortcutTables.flatMap(({ title, tables }) =>
    tables.map((table) => [title, table] as const),
  );
  it.each(listed)('every key listed under "%s" reaches its own action', (_title, table) => {
    for (const binding of table) {
      if (binding.does === null) continue;
      const press = {
        key: binding.key,
        ctrlKey: binding.ctrl === true,
        shiftKey: binding.shift === true,
        altKey: binding.alt === true,
        metaKey: binding.meta === true,
      };
      expect(lookUpKey(table, press), `${binding.key}: ${binding.does}`).toBe(binding.action);
    }
  });

  it('writes each thing done once, with all its keys', () => {
    const note = shortcutGroups.find((group) => group.title.startsWith('In a note'));
    const indent = note?.rows.find((row) => row.does === 'Indent the note');
    expect(indent?.keys).toEqual(['Tab', 'Ctrl+→']);
    expect(note?.rows.map((row) => row.does)).toContain('Break the line inside the note');
    for (const group of shortcutGroups) {
      const done = group.rows.map((row) => row.does);
      expect(new Set(done).size, group.title).toBe(done.length);
    }
  });
});
