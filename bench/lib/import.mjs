// Importing a 10,000-note exchange record (3 positionals, 10,000 placements) through the page,
// and its baseline: the same inserts run by the sqlite3 client, one statement per transaction, on
// a fresh copy of notes.db. The imported collection is removed once the program has ended.
import { execFileSync } from 'node:child_process';
import { copyFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inPage } from './collection-page.mjs';
import { record } from './results.mjs';
import { IMPORTED_NAME, importRecord, importSql } from './workloads.mjs';

export async function timeVellixImport(app) {
  const version = await inPage(app, (done) =>
    window.__VELLIX__
      .invoke('core', { __module: 'App', message: { cmd: 'getAppVersion' } })
      .then(done),
  );
  record(
    'import.vellix',
    await inPage(
      app,
      async (record, done) => {
        const start = performance.now();
        await window.__vellixTestHooks.data.importCollection(record);
        done(performance.now() - start);
      },
      importRecord(version),
    ),
  );
}

/**
 * Removes the imported collection from `notesDb` (the program is not running), with the sqlite3
 * client and foreign keys off: their cascade from each note would scan every placement (none of
 * the placements' indexes starts with the note), minutes with the 100,000-note outline stored.
 */
export function removeImported(notesDb) {
  const ids = `SELECT id FROM collections WHERE name = '${IMPORTED_NAME}'`;
  execFileSync('sqlite3', [notesDb], {
    input: `PRAGMA foreign_keys = OFF;
BEGIN;
DELETE FROM positioned_notes WHERE positional_id IN
  (SELECT id FROM positionals WHERE collection_id IN (${ids}));
DELETE FROM positionals WHERE collection_id IN (${ids});
DELETE FROM notes WHERE collection_id IN (${ids});
DELETE FROM collections WHERE id IN (${ids});
COMMIT;`,
  });
}

/** Writes the baseline's statements into `work` once. */
export function prepareSqliteImport(work) {
  writeFileSync(join(work, 'import.sql'), 'PRAGMA foreign_keys = ON;\n' + importSql());
}

/** Runs the baseline's statements on a fresh copy of `freshDb` (a notes.db without notes). */
export function timeSqliteImport(work, freshDb) {
  const scratch = join(work, 'scratch.db');
  for (const suffix of ['', '-wal', '-shm']) rmSync(scratch + suffix, { force: true });
  copyFileSync(freshDb, scratch);
  const start = performance.now();
  execFileSync('sqlite3', [scratch, `.read ${join(work, 'import.sql')}`]);
  record('import.sqlite', performance.now() - start);
}
