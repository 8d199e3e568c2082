#!/usr/bin/env node
// Runs the benchmarks, alternating Vellix and its baselines in each round, and prints the table
// of figures against baselines measured in the same run. See "Benchmarks" in README.md.
//
//   node bench/bench.mjs [rounds=5] [--open | --drag | --scale | --undo | --search]
//
// --open measures only the openings of collections (with their static baseline) and peak memory;
// --drag only the drag in a 10,000-note outline (with its SQLite baseline); --scale every row
// about large collections (all but start-up, the bridge and the import); --undo only the undo of a
// large step (with its sqlite3 baseline); --search only the search at 100,000 notes and the
// index's filling (with their SQLite baselines).
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { timeBareCallbacks, timeBareEcho, timeVellixBridge } from './lib/bridge.mjs';
import { APPEND, FREE_EDIT, goHome, inPage, settle } from './lib/collection-page.mjs';
import { timeDragToEnd } from './lib/drag.mjs';
import { startDriven } from './lib/driven-program.mjs';
import {
  prepareSqliteImport,
  removeImported,
  timeSqliteImport,
  timeVellixImport,
} from './lib/import.mjs';
import { loadCollectionPage, timeOpening, timeStaticOpening } from './lib/opening.mjs';
import { timeEnterInMiddle, timeMoveDown } from './lib/outline-keys.mjs';
import { installPageProbes } from './lib/page-probes.mjs';
import { timePlainRenumber, timePlainSelect } from './lib/plain-sqlite.mjs';
import { record, results } from './lib/results.mjs';
import { rows } from './lib/rows.mjs';
import { countBlankFrames } from './lib/scrolling.mjs';
import {
  closeSearchPanel,
  openSearchPanel,
  prepareSearchBaselines,
  timePlainSearch,
  timeSearchQueries,
  timeSearchTyping,
  timeSqliteFill,
  timeVellixFill,
} from './lib/search.mjs';
import { SEARCH_NOTE_COUNT, searchSeedSql } from './lib/search-workload.mjs';
import { timeSelectAllAndCopyDialog } from './lib/selection-keys.mjs';
import { printTable } from './lib/table.mjs';
import { timeTyping } from './lib/typing.mjs';
import { timeSqliteUndo, timeVellixUndo, undoSeedSql } from './lib/undo.mjs';
import { timeSortChanges } from './lib/view-order.mjs';
import {
  BENCH_COLLECTION,
  BENCH_POSITIONAL,
  LARGE_COLLECTION,
  LARGE_NOTE_COUNT,
  LARGE_POSITIONAL,
  LEVELS_POSITIONAL,
  NOTE_COUNT,
  resetLevelsSql,
  seedSql,
} from './lib/workloads.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..');
const vellix = resolve(process.env.VELLIX_BINARY ?? join(repo, 'build', 'vellix'));
const baselines = join(repo, 'build-bench');
const bareWebView = join(baselines, 'bare_webview');
const flags = process.argv.slice(2).filter((arg) => arg.startsWith('--'));
const positional = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const rounds = Number(positional[0] ?? 5);
const only =
  ['open', 'drag', 'scale', 'undo', 'search'].find((name) => flags.includes(`--${name}`)) ?? 'all';
// What each part of a round measures, by the option given.
const measures = {
  // The program with the 10,000-note collection (start-up is measured with each start).
  tenThousand: only !== 'search',
  startup: only === 'all',
  bridge: only === 'all',
  import: only === 'all',
  openings: only === 'all' || only === 'open' || only === 'scale',
  outlineKeys: only === 'all' || only === 'scale',
  undo: only === 'all' || only === 'undo',
  drag: only === 'all' || only === 'drag' || only === 'scale',
  large: only === 'all' || only === 'open' || only === 'scale',
  largeActions: only === 'all' || only === 'scale',
  search: only === 'all' || only === 'search',
};
// The import takes long and varies little: the first 3 rounds are enough.
const IMPORT_ROUNDS = 3;

const work = mkdtempSync(join(tmpdir(), 'vellix-bench-'));
const folders = (name) => {
  const home = join(work, name);
  mkdirSync(join(home, 'data'), { recursive: true });
  mkdirSync(join(home, 'cache'), { recursive: true });
  return {
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
  };
};
const vellixEnv = { ...folders('vellix'), VELLIX_AUTOMATION: '1' };
// The search runs on a notes.db of its own: the 100,000 notes of search-workload.mjs alone.
const searchEnv = { ...folders('search'), VELLIX_AUTOMATION: '1' };
const bareEnv = { ...folders('bare'), BENCH_AUTOMATION: '1' };
const notesDb = join(vellixEnv.XDG_DATA_HOME, 'Vellix', 'notes.db');
const searchDb = join(searchEnv.XDG_DATA_HOME, 'Vellix', 'notes.db');
const freshDb = join(work, 'fresh-notes.db');
const log = (...args) => console.error('[bench]', ...args);

const startVellix = (env = vellixEnv) => startDriven(vellix, env);
const startBare = () => startDriven(bareWebView, bareEnv);
const homeShown = () => !!document.querySelector('.row.collection');
const blankShown = () => document.readyState === 'complete';
const sqlite = (sql) => execFileSync('sqlite3', [notesDb], { input: sql });

/** Starts Vellix until its home page is shown, with the page's test hooks and probes ready;
 * gives the program and its start-up time. */
async function startVellixPage(env = vellixEnv) {
  const app = await startVellix(env);
  const startup = await app.timeUntil(homeShown);
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 30000,
  });
  await installPageProbes(app);
  // Each step is a script of its own, given up to 55 s (a request to the driver is retried
  // after 60 s): opening a large collection and drawing in it can take a good part of that.
  await app.browser.setTimeout({ script: 55000 });
  return { app, startup };
}

// ---- setting up: a first start creates notes.db; the collections go in with the sqlite3 client.
async function prepare() {
  if (measures.tenThousand) await prepareCollections();
  if (measures.search) await prepareSearch();
  if (measures.startup) {
    const bare = await startBare();
    await bare.timeUntil(blankShown);
    await bare.close();
  }
  if (measures.import) prepareSqliteImport(work);
}

async function prepareCollections() {
  log('preparing: first starts, the 10,000-note and 100,000-note collections');
  const first = await startVellix();
  await first.timeUntil(homeShown);
  await first.close();
  execFileSync('sqlite3', [notesDb, 'PRAGMA wal_checkpoint(TRUNCATE);']);
  copyFileSync(notesDb, freshDb);
  sqlite(seedSql());
  sqlite(undoSeedSql());
  // The search index's triggers queued the notes written here; the program indexes them when it
  // next opens notes.db, which is to be now and not in the first start measured.
  const indexing = await startVellix();
  await indexing.timeUntil(homeShown);
  await indexing.close();
}

/** Indexed notes in the program's notes.db (waiting until it is open). */
const indexedNotes = (app) =>
  inPage(app, (done) =>
    window.__vellixTestHooks.data.notesDb
      .select('SELECT count(*) AS indexed FROM notes_search', [])
      .then((rows) => done(rows[0].indexed)),
  );

async function prepareSearch() {
  log('preparing: the 100,000 notes to search, indexed by the program');
  const first = await startVellix(searchEnv);
  await first.timeUntil(homeShown);
  await first.close();
  execFileSync('sqlite3', [searchDb], { input: searchSeedSql() });
  const { app } = await startVellixPage(searchEnv);
  const indexed = await indexedNotes(app);
  await app.close();
  if (indexed !== SEARCH_NOTE_COUNT) throw new Error(`the program indexed ${indexed} notes`);
  prepareSearchBaselines(baselines, work, searchDb);
}

// ---- Vellix: one program for the 10,000-note collection, a fresh one for the 100,000-note one
// (its peak memory is then that of showing it).
async function vellixRound(round) {
  if (measures.tenThousand) await tenThousandNotes(round);
  if (measures.large) await hundredThousandNotes();
  if (measures.search) await searchAtScale();
}

async function tenThousandNotes(round) {
  const { app, startup } = await startVellixPage();
  record('startup.vellix', startup);
  if (measures.bridge) await timeVellixBridge(app, BENCH_COLLECTION, NOTE_COUNT);
  if (measures.openings) {
    await loadCollectionPage(app);
    await timeOpening(app, 'open.date10k.vellix', {
      id: BENCH_COLLECTION,
      total: NOTE_COUNT,
    });
    await timeStaticOpening(app);
  }
  const imported = measures.import && round <= IMPORT_ROUNDS;
  if (imported) await timeVellixImport(app);
  if (measures.openings) {
    await timeOpening(app, 'open.outline10k.vellix', {
      id: BENCH_COLLECTION,
      total: NOTE_COUNT,
      positional: LEVELS_POSITIONAL,
      editMode: FREE_EDIT,
    });
  }
  if (measures.outlineKeys) {
    await timeMoveDown(app, LEVELS_POSITIONAL);
    await timeEnterInMiddle(app);
  }
  if (measures.undo) await timeVellixUndo(app);
  if (measures.drag) {
    await timeDragToEnd(app, BENCH_COLLECTION, BENCH_POSITIONAL, NOTE_COUNT);
    await settle(app);
  }
  await goHome(app);
  await app.close();
  // Ctrl+Down and Enter changed the outline of three levels: the next round starts as this one.
  if (measures.outlineKeys) sqlite(resetLevelsSql());
  if (imported) removeImported(notesDb);
}

/** Records the program's peak memory, in all and (for reading the results) per process. */
function recordMemory(program, key) {
  const byProcess = program.peakMemoryByProcess();
  record(
    key,
    Object.values(byProcess).reduce((sum, mib) => sum + mib, 0),
  );
  for (const [name, mib] of Object.entries(byProcess)) record(`${key}.${name}`, mib);
}

async function hundredThousandNotes() {
  const { app } = await startVellixPage();
  const large = { id: LARGE_COLLECTION, total: LARGE_NOTE_COUNT };
  await loadCollectionPage(app);
  // For reading the results: the program with the collection page loaded, before the large one.
  recordMemory(app, 'memory.vellix.pageLoaded');
  await timeOpening(app, 'open.date100k.vellix', large);
  recordMemory(app, 'memory.vellix');
  if (measures.largeActions) {
    await timeSelectAllAndCopyDialog(app);
    await timeSortChanges(app, LARGE_NOTE_COUNT);
  }
  await timeOpening(app, 'open.outline100k.vellix', {
    ...large,
    positional: LARGE_POSITIONAL,
    editMode: FREE_EDIT,
  });
  if (measures.largeActions) {
    await timeTyping(app);
    await countBlankFrames(app, LARGE_NOTE_COUNT);
  }
  await settle(app);
  await goHome(app);
  await app.close();
}

// A program of its own on the notes to search; then the index's filling, by the program's storage
// library outside it.
async function searchAtScale() {
  const { app } = await startVellixPage(searchEnv);
  await openSearchPanel(app);
  await timeSearchQueries(app);
  await timeSearchTyping(app);
  await closeSearchPanel(app);
  await app.close();
  timeVellixFill(baselines, work);
}

// ---- the baselines: the bare web view, plain SQLite from C++, the sqlite3 client.
async function baselineRound(round) {
  if (measures.drag) timePlainRenumber(baselines, notesDb, BENCH_POSITIONAL, 'move', NOTE_COUNT);
  if (measures.outlineKeys) {
    timePlainRenumber(baselines, notesDb, LEVELS_POSITIONAL, 'swap', NOTE_COUNT);
  }
  if (measures.bridge) timePlainSelect(baselines, notesDb, BENCH_COLLECTION, NOTE_COUNT);
  if (measures.undo) timeSqliteUndo(notesDb);
  if (measures.import && round <= IMPORT_ROUNDS) timeSqliteImport(work, freshDb);
  if (measures.search) {
    timePlainSearch(baselines, searchDb);
    timeSqliteFill(work);
  }
  if (!measures.large && !measures.startup) return;

  const bare = await startBare();
  record('startup.bare', await bare.timeUntil(blankShown));
  if (measures.bridge) await timeBareEcho(bare);
  recordMemory(bare, 'memory.bare');
  await bare.close();
  if (measures.bridge) {
    const shaped = await startBare();
    await shaped.timeUntil(blankShown);
    await timeBareCallbacks(shaped);
    await shaped.close();
  }
}

const began = Date.now();
const loadAtStart = loadavg()[0];
await prepare();
for (let round = 1; round <= rounds; round++) {
  log(`round ${round} of ${rounds}`);
  // Alternate which goes first, so that neither always meets a warmer machine.
  if (round % 2) {
    await vellixRound(round);
    await baselineRound(round);
  } else {
    await baselineRound(round);
    await vellixRound(round);
  }
}

// Start-up is measured with every start, but is a row of the whole run only.
const shownRows = measures.startup ? rows : rows.filter((row) => row.mine !== 'startup.vellix');

const minutes = ((Date.now() - began) / 60000).toFixed(1);
const importRounds = measures.import
  ? ` (the import: the first ${Math.min(rounds, IMPORT_ROUNDS)})`
  : '';
printTable(
  shownRows,
  `Vellix benchmarks — ${rounds} round${rounds === 1 ? '' : 's'}${importRounds}, medians; ` +
    `${new Date().toISOString().slice(0, 16)}Z, load average ${loadavg()[0].toFixed(2)} ` +
    `(at the end; ${loadAtStart.toFixed(2)} at the start), ${minutes} min`,
);
writeFileSync(join(work, 'results.json'), JSON.stringify(results, null, 1));
console.log(`\nAll measurements: ${join(work, 'results.json')}`);
process.exit(0);
