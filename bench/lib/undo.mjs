// Undo of a large step: a positional of 2,000 placed notes deleted (with its notes) in one step,
// then taken back by the host's history (the bridge's undo, timed in the page), against the same
// rows inserted with the sqlite3 client in one transaction.
import { execFileSync } from 'node:child_process';
import { inPage } from './collection-page.mjs';
import { record } from './results.mjs';

export const UNDO_NOTE_COUNT = 2000;
const UNDO_COLLECTION = 90;
const UNDO_POSITIONAL = 90;
// Ids far above the other collections' notes, so the rows are the same in every round.
const FIRST_NOTE_ID = 9_000_001;

const quote = (text) => `'${text.replaceAll("'", "''")}'`;

/** The positional's rows (and its collection's), as the sqlite3 client inserts them. */
function undoRowsSql() {
  const notes = [];
  const placements = [];
  for (let i = 0; i < UNDO_NOTE_COUNT; i++) {
    const id = FIRST_NOTE_ID + i;
    const time = quote(`2024-03-01 10:${String(Math.floor(i / 60) % 60).padStart(2, '0')}:00`);
    notes.push(
      `(${id}, ${quote(`Undo note ${i}: <b>bold</b> and more`)}, ${time}, ${time}, ${UNDO_COLLECTION})`,
    );
    placements.push(`(${UNDO_POSITIONAL}, ${id}, ${i}, ${i % 3})`);
  }
  return `INSERT INTO positionals (id, name, created_at, collection_id) VALUES (${UNDO_POSITIONAL}, 'Undo outline', '2024-03-01 09:00:00', ${UNDO_COLLECTION});
INSERT INTO notes (id, content, created_at, updated_at, collection_id) VALUES ${notes.join(',\n')};
INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ${placements.join(',\n')};`;
}

/** Seeds the collection and its positional of 2,000 notes. */
export function undoSeedSql() {
  return `BEGIN;
INSERT INTO collections (id, name) VALUES (${UNDO_COLLECTION}, 'Undo bench');
${undoRowsSql()}
COMMIT;`;
}

const DELETE_POSITIONAL = [
  {
    query:
      'DELETE FROM notes WHERE id IN (SELECT note_id FROM positioned_notes WHERE positional_id = $1)',
    values: [UNDO_POSITIONAL],
  },
  { query: 'DELETE FROM positionals WHERE id = $1', values: [UNDO_POSITIONAL] },
];

/** Deletes the positional as "Delete Positional" does (one step), then times its undo. */
export async function timeVellixUndo(app) {
  const answer = await inPage(
    app,
    async (statements, done) => {
      const { invoke } = window.__VELLIX__;
      const db = 'sqlite:notes.db';
      const step = { id: `bench-${performance.now()}`, label: 'Delete Positional' };
      await invoke('plugin:sql|batch', { db, statements, step });
      // What the host does after a command's answer (the step's changeset) is done before the
      // next command runs; a user's Ctrl+Z comes later than that, so it is waited for here.
      await invoke('plugin:sql|history', { db });
      const start = performance.now();
      const undone = await invoke('plugin:sql|undo', { db });
      done({ ms: performance.now() - start, label: undone?.label ?? null });
    },
    DELETE_POSITIONAL,
  );
  if (answer.label !== 'Delete Positional') throw new Error(`undo took back ${answer.label}`);
  record('undo.vellix', answer.ms);
}

/**
 * Deletes the rows with the client, then times their insertion back in one transaction. The
 * search index's triggers queue the inserted notes, which the program would index at its next
 * start (about 60 ms of the next round's start-up): their entries, read before, are put back and
 * the queue emptied, untimed.
 */
export function timeSqliteUndo(notesDb) {
  const entries = JSON.parse(
    execFileSync('sqlite3', ['-json', notesDb], {
      input: `SELECT rowid AS id, text FROM notes_search WHERE rowid >= ${FIRST_NOTE_ID};`,
      encoding: 'utf8',
    }) || '[]',
  );
  execFileSync('sqlite3', [notesDb], {
    // The client does not enforce foreign keys unless asked: every table is cleared by hand.
    input: `DELETE FROM positioned_notes WHERE positional_id = ${UNDO_POSITIONAL};
DELETE FROM notes WHERE id >= ${FIRST_NOTE_ID};
DELETE FROM positionals WHERE id = ${UNDO_POSITIONAL};`,
  });
  const input = `BEGIN;\n${undoRowsSql()}\nCOMMIT;`;
  const start = performance.now();
  execFileSync('sqlite3', [notesDb], { input });
  record('undo.sqlite', performance.now() - start);
  // Entries the program had not made yet (it indexes after answering) stay queued.
  if (entries.length === 0) return;
  execFileSync('sqlite3', [notesDb], {
    input: `BEGIN;
DELETE FROM notes_search_pending WHERE note_id IN (${entries.map(({ id }) => id).join(',')});
INSERT INTO notes_search (rowid, text) VALUES ${entries.map(({ id, text }) => `(${id}, ${quote(text)})`).join(',\n')};
COMMIT;`,
  });
}
