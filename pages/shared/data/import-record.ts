import type { ExportRecord } from './rows';

export const VERSION_MISMATCH = 'Import version does not match app version.';

type Checked = Record<string, unknown>;

function isObject(value: unknown): value is Checked {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isListOf(value: unknown, entryIsValid: (entry: Checked) => boolean): boolean {
  return Array.isArray(value) && value.every((entry) => isObject(entry) && entryIsValid(entry));
}

function hasIntegers(entry: Checked, ...keys: string[]): boolean {
  return keys.every((key) => Number.isInteger(entry[key]));
}

const listChecks: readonly [keyof ExportRecord, (entry: Checked) => boolean, string][] = [
  [
    'notes',
    (note) => hasIntegers(note, 'id') && typeof note.content === 'string',
    'notes with an integer "id" and a text "content"',
  ],
  [
    'positionals',
    (positional) => hasIntegers(positional, 'id') && typeof positional.name === 'string',
    'positionals with an integer "id" and a text "name"',
  ],
  [
    'positionedNotes',
    (placement) => hasIntegers(placement, 'positional_id', 'note_id', 'position', 'indents'),
    'placements with integer "positional_id", "note_id", "position" and "indents"',
  ],
];

/**
 * A placement drawn left of its outline, where no outdent can reach it, is refused: the message
 * names the first such entry (counting from 1) by its note and positional.
 */
function checkPlacementDepths(placements: readonly Checked[]): void {
  placements.forEach((placement, i) => {
    for (const key of ['position', 'indents'] as const) {
      if ((placement[key] as number) >= 0) continue;
      const { note_id: note, positional_id: positional } = placement;
      throw new Error(
        `Import record member "positionedNotes" entry ${i + 1} (note ${String(note)} in positional ${String(positional)}) has a negative "${key}".`,
      );
    }
  });
}

/**
 * Checks a parsed collection file before anything is written: it must come from this version of
 * the program and hold every member an import reads, with the right types, and no placement may
 * have a negative position or depth. Anything else is refused with an error naming the problem.
 */
export function checkImportRecord(record: unknown, appVersion: string): ExportRecord {
  if (!isObject(record)) throw new Error('Import record is not an object.');
  if (record.version !== appVersion) throw new Error(VERSION_MISMATCH);
  const { collection } = record;
  if (!isObject(collection)) throw new Error('Import record has no "collection" object.');
  if (typeof collection.name !== 'string') {
    throw new Error('Import record\'s "collection" has no text "name".');
  }
  for (const [member, entryIsValid, entries] of listChecks) {
    if (!isListOf(record[member], entryIsValid)) {
      throw new Error(`Import record member "${member}" must be a list of ${entries}.`);
    }
  }
  checkPlacementDepths(record.positionedNotes as Checked[]);
  return record as unknown as ExportRecord;
}
