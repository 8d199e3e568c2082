// Search at 100,000 notes (search-workload.mjs): queries set into the Ctrl+K panel's field until
// their hits are drawn, each query's SELECT alone through the bridge, a word typed key by key
// into the field, and the index filled for notes already stored. Their baselines: the same
// full-text query and a LIKE scan of the notes in plain SQLite from C++, and the same visible
// texts put into an index of the same definition by the sqlite3 client.
import { execFileSync } from 'node:child_process';
import { closeSync, copyFileSync, fsyncSync, openSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { frameInterval, inPage, timeEvent } from './collection-page.mjs';
import { median, record } from './results.mjs';
import { SEARCH_NOTE_COUNT } from './search-workload.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

/**
 * What is searched for: the text set into the field, the index query the panel makes of it
 * (toMatchExpression: every word must match, the last one also as a prefix while it is being
 * typed) and the words a LIKE scan looks for.
 */
export const SEARCH_QUERIES = [
  { key: 'common', what: 'a common word', text: 'interview', match: '"interview" *' },
  { key: 'rare', what: 'a rarer word', text: 'orchard', match: '"orchard" *' },
  { key: 'pair', what: 'two words', text: 'hotel booking', match: '"hotel" "booking" *' },
  { key: 'prefix', what: 'a prefix', text: 'rec', match: '"rec" *' },
].map((query) => ({ ...query, words: query.text.split(' ') }));

/** The word typed key by key, twice a round. */
export const TYPED_WORD = 'garden';
const TYPING_PASSES = 2;

// The panel's: how many hits it shows, and its elements.
const MOST_HITS = 50;
const PANEL = '.searchPanel';
const FIELD = '.searchPanel input.field';

/** Times each query is run in a round, in the page and in each baseline. */
const REPEATS = 5;

/** How many of a query's newest matches searchNotes ranks. */
const RANKED_MATCHES = 2000;

/**
 * The SELECT of searchNotes (pages/shared/data/search.ts) across every collection: the best
 * among the newest RANKED_MATCHES matches first.
 */
const SEARCH_SQL = `SELECT n.id AS noteId, n.collection_id AS collectionId, c.name AS collectionName,
       snippet(notes_search, 0, char(2), char(3), '…', 14) AS excerpt
     FROM notes_search
     JOIN notes n ON n.id = notes_search.rowid
     JOIN collections c ON c.id = n.collection_id
     WHERE notes_search MATCH $1
       AND notes_search.rowid >= coalesce((
         SELECT s.rowid FROM notes_search s JOIN notes n ON n.id = s.rowid
         WHERE s.notes_search MATCH $1
         ORDER BY s.rowid DESC LIMIT 1 OFFSET ${RANKED_MATCHES - 1}), 0)
     ORDER BY rank
     LIMIT $2`;

/**
 * The same search without the index: a LIKE scan for each word in the notes' markup. LIKE has no
 * rank, so the scan reads every note and keeps the most recently changed matches.
 */
const likeSql = (count) => `SELECT n.id AS noteId, n.collection_id AS collectionId,
       c.name AS collectionName, n.content
     FROM notes n
     JOIN collections c ON c.id = n.collection_id
     WHERE ${Array.from({ length: count }, (_, k) => `n.content LIKE $${k + 1}`).join(' AND ')}
     ORDER BY n.updated_at DESC
     LIMIT $${count + 1}`;

/** The hits each query must give, as found by the baseline: the page is checked against them. */
const expected = {};

const runPlain = (folder, notesDb, runs, sql, values) =>
  JSON.parse(
    execFileSync(
      join(folder, 'plain_sqlite_search'),
      [notesDb, String(runs), sql, ...values.map(String)],
      { encoding: 'utf8' },
    ),
  );

const sqlite = (db, input) =>
  execFileSync('sqlite3', [db], { input, encoding: 'utf8', maxBuffer: 1 << 26 });

/** Whether two lists hold the same note ids, in any order (the panel groups them by collection). */
function sameIds(a, b) {
  const sorted = (ids) => [...ids].sort((x, y) => x - y);
  const [x, y] = [sorted(a), sorted(b)];
  return x.length === y.length && x.every((id, i) => id === y[i]);
}

/** The index's table as its migration defines it, under the name `name`. */
function indexDefinition(name) {
  const sql = readFileSync(join(repo, 'storage', 'migrations', '0004_search_index.sql'), 'utf8');
  const start = sql.indexOf('CREATE VIRTUAL TABLE');
  return sql.slice(start, sql.indexOf(';', start) + 1).replace('"notes_search"', `"${name}"`);
}

/** Removes database `file` with its write-ahead files. */
function removeDatabase(file) {
  for (const suffix of ['', '-wal', '-shm']) rmSync(file + suffix, { force: true });
}

/**
 * A fresh copy of `from` at `to`, without the write-ahead files of an earlier copy, written out to
 * the disk: a filling's commit must not also flush the copy's hundred megabytes.
 */
function freshCopy(from, to) {
  removeDatabase(to);
  copyFileSync(from, to);
  const file = openSync(to, 'r+');
  fsyncSync(file);
  closeSync(file);
}

const queuedDb = (work) => join(work, 'search-queued.db');
const visibleDb = (work) => join(work, 'search-visible.db');

/**
 * Once the program has indexed the notes of `searchDb` (and has ended): counts each query's
 * matches, keeps its hits, and makes the databases the index's filling starts from — the notes
 * with an empty index and every note queued (as the index's migration leaves them), and the same
 * with the visible texts the program made, for the sqlite3 client.
 */
export function prepareSearchBaselines(folder, work, searchDb) {
  sqlite(searchDb, 'PRAGMA wal_checkpoint(TRUNCATE);');
  for (const query of SEARCH_QUERIES) {
    const count = Number(
      sqlite(
        searchDb,
        `SELECT count(*) FROM notes_search WHERE notes_search MATCH '${query.match}';`,
      ),
    );
    record(`search.${query.key}.matches`, count);
    expected[query.key] = runPlain(folder, searchDb, 1, SEARCH_SQL, [query.match, MOST_HITS]).ids;
    if (expected[query.key].length !== Math.min(count, MOST_HITS))
      throw new Error(`"${query.text}" gave ${expected[query.key].length} of ${count} matches`);
  }

  freshCopy(searchDb, queuedDb(work));
  sqlite(
    queuedDb(work),
    `DROP TABLE notes_search;
${indexDefinition('notes_search')}
DELETE FROM notes_search_pending;
INSERT INTO notes_search_pending (note_id) SELECT id FROM notes;
VACUUM;`,
  );
  freshCopy(queuedDb(work), visibleDb(work));
  sqlite(
    visibleDb(work),
    `ATTACH '${searchDb}' AS indexed;
CREATE TABLE bench_visible_text (id INTEGER PRIMARY KEY, text TEXT);
INSERT INTO bench_visible_text (id, text) SELECT rowid, text FROM indexed.notes_search ORDER BY rowid;
DETACH indexed;
VACUUM;`,
  );
  const texts = Number(sqlite(visibleDb(work), 'SELECT count(*) FROM bench_visible_text;'));
  if (texts !== SEARCH_NOTE_COUNT) throw new Error(`${texts} visible texts to index`);
}

/** Opens the search panel with Ctrl+K, as the user does. */
export async function openSearchPanel(app) {
  await app.browser.keys(['Control', 'k']);
  await app.browser.waitUntil(
    () => app.browser.execute((field) => document.activeElement?.matches(field) ?? false, FIELD),
    { timeout: 20000, timeoutMsg: 'the search field did not take the focus' },
  );
}

/** Empties the field (not timed) and waits for the emptied panel to be drawn. */
const emptyField = (app) =>
  inPage(
    app,
    async (panelSelector, fieldSelector, done) => {
      const panel = document.querySelector(panelSelector);
      const field = document.querySelector(fieldSelector);
      if (field.value !== '') {
        const next = Number(panel.dataset.answered) + 1;
        field.value = '';
        field.dispatchEvent(new Event('input', { bubbles: true }));
        await window.__bench.drawnWhen(() => Number(panel.dataset.answered) >= next, 'emptied');
      }
      done();
    },
    PANEL,
    FIELD,
  );

/**
 * Each query set into the field as an input event (as a paste would), from an emptied field:
 * from the event to the drawn frame of its answer (the panel's answer serial reaching the
 * query's; the frame shows the hits the window has room for). Then the same query's SELECT alone, sent through the bridge from the page.
 */
export async function timeSearchQueries(app) {
  for (const query of SEARCH_QUERIES) {
    await emptyField(app);
    const shown = await inPage(
      app,
      async (text, count, repeats, panelSelector, fieldSelector, done) => {
        const panel = document.querySelector(panelSelector);
        const field = document.querySelector(fieldSelector);
        const answered = () => Number(panel.dataset.answered);
        const enter = async (value) => {
          const next = answered() + 1;
          const start = performance.now();
          field.value = value;
          field.dispatchEvent(new Event('input', { bubbles: true }));
          const drawn = await window.__bench.drawnWhen(
            () => answered() >= next,
            `the answer to "${value}"`,
          );
          return drawn - start;
        };
        const times = [];
        for (let i = 0; i < repeats; i++) {
          if (field.value !== '') await enter('');
          await window.__bench.frame();
          times.push(await enter(text));
        }
        // The hits below the window's fold are drawn once typing pauses.
        const hits = () => panel.querySelectorAll('.hit');
        await window.__bench.drawnWhen(() => hits().length >= count, 'every hit');
        const ids = [...hits()].map((hit) => Number(hit.dataset.noteId));
        done({ times, ids });
      },
      query.text,
      expected[query.key].length,
      REPEATS,
      PANEL,
      FIELD,
    );
    if (!sameIds(shown.ids, expected[query.key]))
      throw new Error(`the panel drew other hits for "${query.text}" than the baseline found`);
    record(`search.${query.key}.vellix`, median(shown.times));

    const selected = await inPage(
      app,
      async (sql, values, repeats, done) => {
        const { notesDb } = window.__vellixTestHooks.data;
        const times = [];
        let rows = [];
        for (let i = 0; i < repeats; i++) {
          const start = performance.now();
          rows = await notesDb.select(sql, values);
          times.push(performance.now() - start);
        }
        done({ times, ids: rows.map((row) => row.noteId) });
      },
      SEARCH_SQL,
      [query.match, MOST_HITS],
      REPEATS,
    );
    if (!sameIds(selected.ids, expected[query.key]))
      throw new Error(`the bridge's SELECT found other hits for "${query.text}"`);
    record(`search.${query.key}.select.vellix`, median(selected.times));
  }
}

/**
 * The word typed into the emptied field key by key (real key events from the driver), each key
 * from its event to the drawn frame of its own answer, the next key sent once that is drawn; the
 * page's frame interval measured just before.
 */
export async function timeSearchTyping(app) {
  await emptyField(app);
  record('frame.search', await frameInterval(app));
  for (let pass = 0; pass < TYPING_PASSES; pass++) {
    let position = 0;
    for (const key of TYPED_WORD) {
      const next =
        (await app.browser.execute(
          (panel) => Number(document.querySelector(panel).dataset.answered),
          PANEL,
        )) + 1;
      const ms = await timeEvent(
        app,
        {
          type: 'keydown',
          key,
          condition: (panel, next) =>
            Number(document.querySelector(panel).dataset.answered) >= next,
          args: [PANEL, next],
          what: `the answer after "${key}"`,
        },
        () => app.browser.keys([key]),
      );
      record('search.typing.vellix', ms);
      // For reading the results: which keys take long.
      record(`search.typing.key${++position}`, ms);
    }
    await emptyField(app);
  }
}

/** Closes the panel with Escape. */
export const closeSearchPanel = (app) => app.browser.keys(['Escape']);

/** The FTS5 query and the LIKE scan of each query, in plain SQLite (the program not running). */
export function timePlainSearch(folder, searchDb) {
  for (const query of SEARCH_QUERIES) {
    const indexed = runPlain(folder, searchDb, 3 * REPEATS, SEARCH_SQL, [query.match, MOST_HITS]);
    if (!sameIds(indexed.ids, expected[query.key]))
      throw new Error(`the plain FTS5 query found other hits for "${query.text}"`);
    record(`search.${query.key}.sqlite`, indexed.median_ms);
    const likes = query.words.map((word) => `%${word}%`);
    const scanned = runPlain(folder, searchDb, REPEATS, likeSql(likes.length), [
      ...likes,
      MOST_HITS,
    ]);
    if (scanned.rows === 0) throw new Error(`the LIKE scan found nothing for "${query.text}"`);
    record(`search.${query.key}.like`, scanned.median_ms);
  }
}

/** The program's own filling of the index (its storage library, from bench/baseline), on a
 * fresh copy of the notes with every note queued: the catch-up alone, timed in the process. */
export function timeVellixFill(folder, work) {
  const scratch = join(work, 'fill-vellix.db');
  freshCopy(queuedDb(work), scratch);
  const filled = JSON.parse(
    execFileSync(join(folder, 'search_index_fill'), [scratch], { encoding: 'utf8' }),
  );
  removeDatabase(scratch);
  if (filled.told || filled.entries !== SEARCH_NOTE_COUNT || filled.queued !== 0)
    throw new Error(`the index's filling ended with ${JSON.stringify(filled)}`);
  record('fill.vellix', filled.ms);
}

/** The same visible texts put into an index of the same definition by the sqlite3 client, in one
 * transaction: the statements' own times (its .timer), added up. */
export function timeSqliteFill(work) {
  const scratch = join(work, 'fill-sqlite.db');
  freshCopy(visibleDb(work), scratch);
  const output = sqlite(
    scratch,
    `.timer on
BEGIN;
${indexDefinition('bench_search')}
INSERT INTO bench_search (rowid, text) SELECT id, text FROM bench_visible_text ORDER BY id;
COMMIT;
.timer off
SELECT count(*) FROM bench_search;`,
  );
  removeDatabase(scratch);
  const seconds = [...output.matchAll(/Run Time: real ([\d.]+)/g)].map((m) => Number(m[1]));
  const entries = Number(output.trim().split('\n').at(-1));
  if (seconds.length !== 4 || entries !== SEARCH_NOTE_COUNT)
    throw new Error(`the sqlite3 client's filling gave ${output}`);
  record(
    'fill.sqlite',
    seconds.reduce((sum, s) => sum + s * 1000, 0),
  );
}
