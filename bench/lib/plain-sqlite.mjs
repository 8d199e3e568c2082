// The plain-SQLite baselines, run by the C++ programs of bench/baseline on the same notes.db
// while Vellix is not running: the collection SELECT, and the renumberings of an outline.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { record } from './results.mjs';

const run = (folder, program, args) =>
  JSON.parse(execFileSync(join(folder, program), args, { encoding: 'utf8' }));

/** The SELECT of getCollectionNotes on collection `collection` (`count` notes), median of 15. */
export function timePlainSelect(folder, notesDb, collection, count) {
  const plain = run(folder, 'plain_sqlite_select', [notesDb, String(collection), '15']);
  if (plain.rows !== count) throw new Error(`plain select read ${plain.rows} rows`);
  record('select.sqlite', plain.median_ms);
}

/**
 * A renumbering of outline `positional` stored in one transaction, the median of 5: `move` takes
 * the top note to the bottom (the drag, `count` placements written), `swap` exchanges the first
 * two placements (Ctrl+Down on the first note).
 */
export function timePlainRenumber(folder, notesDb, positional, mode, count) {
  const plain = run(folder, 'plain_sqlite_renumber', [notesDb, String(positional), '5', mode]);
  const written = mode === 'swap' ? 2 : count;
  if (plain.rows !== written) throw new Error(`plain ${mode} wrote ${plain.rows} placements`);
  record(mode === 'swap' ? 'movedown.sqlite' : 'drag.sqlite', plain.median_ms);
}
