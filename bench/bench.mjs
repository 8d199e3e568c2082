#!/usr/bin/env node
// Runs every benchmark, alternating Vellix and its baseline in each round, and prints the table
// of ratios (median of Vellix / median of the baseline). See "Benchmarks" in README.md.
//
//   node bench/bench.mjs [rounds=5] [--open | --drag]
//
// --open measures only the collection opening (with its static baseline) and peak memory;
// --drag only the drag in a 10,000-note outline (with its SQLite baseline).
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDriven } from './lib/driven-program.mjs';
import {
  BENCH_POSITIONAL,
  NOTE_COUNT,
  importRecord,
  importSql,
  noteContent,
  seedSql,
} from './lib/workloads.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..');
const vellix = resolve(process.env.VELLIX_BINARY ?? join(repo, 'build', 'vellix'));
const bareWebView = join(repo, 'build-bench', 'bare_webview');
const plainSelect = join(repo, 'build-bench', 'plain_sqlite_select');
const plainRenumber = join(repo, 'build-bench', 'plain_sqlite_renumber');
const flags = process.argv.slice(2).filter((arg) => arg.startsWith('--'));
const positional = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const rounds = Number(positional[0] ?? 5);
const openOnly = flags.includes('--open');
const dragOnly = flags.includes('--drag');
const ROUND_TRIPS = 2000;
const BENCH_COLLECTION = 2;

const work = mkdtempSync(join(tmpdir(), 'vellix-bench-'));
const folders = (name) => {
  const home = join(work, name);
  mkdirSync(join(home, 'data'), { recursive: true });
  mkdirSync(join(home, 'cache'), { recursive: true });
  return { XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
};
const vellixEnv = { ...folders('vellix'), VELLIX_AUTOMATION: '1' };
const bareEnv = { ...folders('bare'), BENCH_AUTOMATION: '1' };
const notesDb = join(vellixEnv.XDG_DATA_HOME, 'Vellix', 'notes.db');
const freshDb = join(work, 'fresh-notes.db');
const log = (...args) => console.error('[bench]', ...args);

const startVellix = () => startDriven(vellix, vellixEnv);
const startBare = () => startDriven(bareWebView, bareEnv);
const homeShown = () => !!document.querySelector('.row.collection');
const blankShown = () => document.readyState === 'complete';
const waitForHooks = (app) =>
  app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 30000,
  });

/** Runs `body` in the page, which resolves with a number (milliseconds measured there). */
const inPage = (app, body, ...args) => app.browser.executeAsync(body, ...args);

// ---- setting up: a first start creates notes.db; the 10,000 notes go in with the sqlite3 client.
async function prepare() {
  log('preparing: first starts, 10,000-note collection');
  const first = await startVellix();
  await first.timeUntil(homeShown);
  await first.close();
  execFileSync('sqlite3', [notesDb, 'PRAGMA wal_checkpoint(TRUNCATE);']);
  copyFileSync(notesDb, freshDb);
  execFileSync('sqlite3', [notesDb], { input: seedSql(BENCH_COLLECTION) });
  if (!dragOnly) {
    const bare = await startBare();
    await bare.timeUntil(blankShown);
    await bare.close();
  }
  writeFileSync(join(work, 'import.sql'), 'PRAGMA foreign_keys = ON;\n' + importSql());
}

// ---- the measurements of one round.
const results = {};
const record = (name, value) => (results[name] ??= []).push(value);

async function vellixRound(round) {
  const app = await startVellix();
  record('startup.vellix', await app.timeUntil(homeShown));
  await waitForHooks(app);
  if (dragOnly) {
    await dragToBottom(app);
    await app.close();
    return;
  }
  if (!openOnly) await bridgeAndSelect(app);
  await openAndStatic(app);
  if (!openOnly && round <= Math.min(rounds, 3)) await importAll(app);
  if (!openOnly) await dragToBottom(app);
  await app.close();
}

async function bridgeAndSelect(app) {
  record(
    'roundtrip.vellix',
    await inPage(
      app,
      async (n, done) => {
        const { invoke } = window.__VELLIX__;
        const start = performance.now();
        for (let i = 0; i < n; i++)
          await invoke('core', { __module: 'App', message: { cmd: 'getAppVersion' } });
        done(performance.now() - start);
      },
      ROUND_TRIPS,
    ),
  );

  record(
    'select.vellix',
    await inPage(
      app,
      async (id, done) => {
        const { getCollectionNotes } = window.__vellixTestHooks.data;
        const times = [];
        for (let i = 0; i < 5; i++) {
          const start = performance.now();
          const notes = await getCollectionNotes(id, 0);
          times.push(performance.now() - start);
          if (notes.length !== 10000) throw new Error(`got ${notes.length} notes`);
        }
        done(times.sort((a, b) => a - b)[2]);
      },
      BENCH_COLLECTION,
    ),
  );
}

async function openAndStatic(app) {
  // Opening the collection: navigation until the last note is drawn. The baseline, in the same
  // web view right after: the same contents as static HTML put into the page at once.
  const drawn = (count) =>
    `new Promise((resolve) => { const check = () => document.querySelectorAll(".noteHolder").length >= ${count} ? requestAnimationFrame(() => setTimeout(resolve, 0)) : requestAnimationFrame(check); check(); })`;
  record(
    'open.vellix',
    await inPage(
      app,
      async (id, count, drawnSource, done) => {
        const drawnBy = new Function(`return ${drawnSource}`);
        window.__vellixTestHooks.state.navigate('/');
        await new Promise((r) => setTimeout(r, 300));
        const start = performance.now();
        window.__vellixTestHooks.state.openCollection({ id, name: 'Bench' });
        await drawnBy();
        done(performance.now() - start);
      },
      BENCH_COLLECTION,
      NOTE_COUNT,
      drawn(NOTE_COUNT),
    ),
  );
  record('memory.vellix', app.peakMemoryMiB());

  const contents = Array.from({ length: NOTE_COUNT }, (_, i) => noteContent(i));
  record(
    'open.static',
    await inPage(
      app,
      async (contents, drawnSource, done) => {
        const drawnBy = new Function(`return ${drawnSource}`);
        window.__vellixTestHooks.state.navigate('/');
        await new Promise((r) => setTimeout(r, 300));
        const html = contents
          .map((c) => `<div class="noteHolder"><div class="noteContent">${c}</div></div>`)
          .join('');
        const start = performance.now();
        const holder = document.createElement('div');
        holder.className = 'scroller';
        document.body.prepend(holder);
        holder.innerHTML = html;
        await drawnBy();
        const time = performance.now() - start;
        holder.remove();
        done(time);
      },
      contents,
      drawn(NOTE_COUNT),
    ),
  );
}

async function importAll(app) {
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
        const { importCollection, deleteCollection } = window.__vellixTestHooks.data;
        const start = performance.now();
        const imported = await importCollection(record);
        const time = performance.now() - start;
        await deleteCollection(imported.id);
        done(time);
      },
      importRecord(version),
    ),
  );
}

// The drag: the outline of all 10,000 notes is shown, then its top note is dropped on its bottom
// one; timed from the drop until the moved note is drawn last and the new order is stored (a
// read sent after the drawing is answered after the store, as commands run in order). The
// collection's stored view is put back to the first date order for the next opening.
async function dragToBottom(app) {
  // Each step is a script of its own, given up to 55 s (a request to the driver is retried after
  // 60 s): opening a 10,000-note outline and dragging in it each take a good part of that.
  await app.browser.setTimeout({ script: 55000 });
  await inPage(
    app,
    async (id, positional, count, done) => {
      const { settings, state } = window.__vellixTestHooks;
      await settings.setCollectionView({
        id,
        name: 'Bench',
        editModeId: 3,
        viewCategoryId: 3,
        viewModeId: positional,
        themeId: 1,
      });
      state.navigate('/');
      await new Promise((r) => setTimeout(r, 300));
      state.openCollection({ id, name: 'Bench' });
      const frame = () =>
        new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      while (document.querySelectorAll('.noteHolder').length !== count) await frame();
      await frame();
      done();
    },
    BENCH_COLLECTION,
    BENCH_POSITIONAL,
    NOTE_COUNT,
  );

  record(
    'drag.vellix',
    await inPage(
      app,
      async (positional, count, done) => {
        const { notesDb } = window.__vellixTestHooks.data;
        const frame = () =>
          new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        const holders = () => document.querySelectorAll('.noteHolder .noteContent');
        const [top] = await notesDb.select(
          'SELECT note_id FROM positioned_notes WHERE positional_id = $1 AND position = 0',
          [positional],
        );
        const shown = holders();
        const moving = shown[0];
        const start = performance.now();
        const dropped = new DataTransfer();
        dropped.setData('text/plain', '0');
        shown[count - 1].dispatchEvent(
          new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }),
        );
        while (holders()[count - 1] !== moving) await frame();
        await frame();
        const [stored] = await notesDb.select(
          'SELECT position FROM positioned_notes WHERE positional_id = $1 AND note_id = $2',
          [positional, top.note_id],
        );
        const time = performance.now() - start;
        if (stored.position !== count - 1)
          throw new Error(`the moved note is stored at ${stored.position}`);
        done(time);
      },
      BENCH_POSITIONAL,
      NOTE_COUNT,
    ),
  );

  await inPage(
    app,
    async (id, done) => {
      const { settings, state } = window.__vellixTestHooks;
      // The record a first opening stores, which the opening row starts from.
      await settings.setCollectionView({
        id,
        name: 'Bench',
        editModeId: 1,
        viewCategoryId: 1,
        viewModeId: 1,
        themeId: 1,
      });
      state.navigate('/');
      done();
    },
    BENCH_COLLECTION,
  );
}

async function baselineRound(round) {
  if (dragOnly) {
    record('drag.sqlite', plainDrag());
    return;
  }
  const bare = await startBare();
  if (openOnly) {
    record('memory.bare', bare.peakMemoryMiB());
    await bare.close();
    return;
  }
  record('startup.bare', await bare.timeUntil(blankShown));
  record(
    'roundtrip.bare',
    await inPage(
      bare,
      async (n, done) => {
        let pending = null;
        window.__echo = (value) => pending(value);
        const start = performance.now();
        for (let i = 0; i < n; i++) {
          await new Promise((resolve) => {
            pending = resolve;
            window.webkit.messageHandlers.echo.postMessage(
              JSON.stringify({ cmd: 'getAppVersion', i }),
            );
          });
        }
        done(performance.now() - start);
      },
      ROUND_TRIPS,
    ),
  );
  record('memory.bare', bare.peakMemoryMiB());
  await bare.close();

  // The same bare web view answering the way Vellix's pages are answered: two one-shot callback
  // properties on the window per command, the answer script naming one of them. A fresh instance,
  // so that it starts from the same state as Vellix's page does.
  const shaped = await startBare();
  await shaped.timeUntil(blankShown);
  record(
    'roundtrip.callbacks',
    await inPage(
      shaped,
      async (n, done) => {
        const ids = new Uint32Array(2);
        const oneShot = (name, settle, other) =>
          Object.defineProperty(window, name, {
            value: (value) => {
              Reflect.deleteProperty(window, name);
              settle(value);
              Reflect.deleteProperty(window, other);
            },
            writable: false,
            configurable: true,
          });
        const start = performance.now();
        for (let i = 0; i < n; i++) {
          await new Promise((resolve, reject) => {
            window.crypto.getRandomValues(ids);
            const [callback, error] = ids;
            oneShot(`_${callback}`, resolve, `_${error}`);
            oneShot(`_${error}`, reject, `_${callback}`);
            window.webkit.messageHandlers.callback.postMessage(
              JSON.stringify({ cmd: 'getAppVersion', callback, error }),
            );
          });
        }
        done(performance.now() - start);
      },
      ROUND_TRIPS,
    ),
  );
  await shaped.close();

  const plain = JSON.parse(
    execFileSync(plainSelect, [notesDb, String(BENCH_COLLECTION), '15'], { encoding: 'utf8' }),
  );
  if (plain.rows !== NOTE_COUNT) throw new Error(`plain select read ${plain.rows} rows`);
  record('select.sqlite', plain.median_ms);

  record('drag.sqlite', plainDrag());

  if (round <= Math.min(rounds, 3)) {
    const scratch = join(work, 'scratch.db');
    rmSync(scratch, { force: true });
    rmSync(`${scratch}-wal`, { force: true });
    rmSync(`${scratch}-shm`, { force: true });
    copyFileSync(freshDb, scratch);
    const start = performance.now();
    execFileSync('sqlite3', [scratch, `.read ${join(work, 'import.sql')}`]);
    record('import.sqlite', performance.now() - start);
  }
}

/** The same move of the top note to the bottom, stored by plain SQLite from C++ on the same
 * notes.db (Vellix is not running meanwhile); the median of 5 moves. */
function plainDrag() {
  const plain = JSON.parse(
    execFileSync(plainRenumber, [notesDb, String(BENCH_POSITIONAL), '5'], { encoding: 'utf8' }),
  );
  if (plain.rows !== NOTE_COUNT) throw new Error(`plain renumbering moved ${plain.rows} rows`);
  return plain.median_ms;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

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

const rows = [
  [
    'start-up: launch → home page table shown',
    'startup.vellix',
    'startup.bare',
    'bare web view, blank page from a custom scheme',
    1.3,
    'ms',
  ],
  [
    `bridge round trip, ${ROUND_TRIPS} sequential getAppVersion`,
    'roundtrip.vellix',
    'roundtrip.bare',
    'raw post-message → evaluate-script echo',
    1.5,
    'ms',
  ],
  [
    `bridge round trip, against a bare web view answering through window callbacks`,
    'roundtrip.vellix',
    'roundtrip.callbacks',
    'bare web view, two one-shot window callbacks per command',
    null,
    'ms',
  ],
  [
    'getCollectionNotes, 10,000 notes, answer in the page',
    'select.vellix',
    'select.sqlite',
    'same SELECT in plain SQLite from C++',
    4,
    'ms',
  ],
  [
    'open the collection: navigation → last note drawn',
    'open.vellix',
    'open.static',
    'same contents as static HTML, same web view',
    2,
    'ms',
  ],
  [
    'import 10,000 notes, 3 positionals (10,000 placements)',
    'import.vellix',
    'import.sqlite',
    'same inserts via sqlite3, one per transaction',
    1.5,
    'ms',
  ],
  [
    'drag: top note of a 10,000-note outline to the bottom → drawn and stored',
    'drag.vellix',
    'drag.sqlite',
    'same renumbering in plain SQLite from C++, one transaction',
    null,
    'ms',
  ],
  [
    'peak memory, all processes, collection open',
    'memory.vellix',
    'memory.bare',
    'bare web view (blank page)',
    null,
    'MiB',
  ],
];
const format = (v) => (v >= 100 ? v.toFixed(0) : v.toFixed(1));
console.log(
  `\nVellix benchmarks — ${rounds} rounds, medians (${new Date().toISOString().slice(0, 16)}Z, load average ${(await import('node:os')).loadavg()[0].toFixed(2)})\n`,
);
console.log('| figure | Vellix | baseline | ratio | goal | met |');
console.log('|---|---|---|---|---|---|');
for (const [name, mine, base, baseName, goal, unit] of rows) {
  if (!results[mine] || !results[base]) continue;
  const a = median(results[mine]);
  const b = median(results[base]);
  const ratio = a / b;
  const met = goal === null ? 'report' : ratio <= goal ? 'yes' : 'no';
  console.log(
    `| ${name} | ${format(a)} ${unit} | ${format(b)} ${unit} (${baseName}) | ${ratio.toFixed(2)}× | ${goal === null ? '—' : `≤ ${goal}×`} | ${met} |`,
  );
}
writeFileSync(join(work, 'results.json'), JSON.stringify(results, null, 1));
console.log(`\nAll measurements: ${join(work, 'results.json')}`);
process.exit(0);
