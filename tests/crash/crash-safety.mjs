#!/usr/bin/env node
// Crash safety: over many rounds, starts Vellix on the same folders, has the page do something
// that writes, and kills the program with SIGKILL part-way. After every kill notes.db passes
// PRAGMA integrity_check and no two placements of a positional share a position. Each kind of
// round then checks its own writes:
//
//   burst     the page fires note inserts and settings saves without waiting: every insert the
//             page saw answered before the kill is stored, and .settings.dat is one valid JSON
//             object holding either the previous round's values or ones saved in this round.
//   import    the page imports a 10,000-note collection (3 positionals, 10,000 placements): the
//             collection is stored whole or not at all.
//   renumber  the page drags the top note of a 2,000-note outline to the bottom, again and
//             again: the outline's positions are always 0 to 1,999, each note's once.
//   typing    in an outline in Free-Edit, a user adds to the last note, starts a new note below
//             with Enter and types into it; two to three seconds later the program is killed:
//             both texts are stored, the new note exactly once and in its place.
//
//   VELLIX_BINARY=build/vellix node tests/crash/crash-safety.mjs [rounds=100] [kinds=burst]
//
// kinds is a comma-separated list ("import,renumber"); each kind runs its rounds on folders of
// its own.
import { readFileSync, rmSync, existsSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp } from '../e2e/harness/vellix-app.mjs';
import { importRecord } from '../../bench/lib/workloads.mjs';
import { openCollection, typeAtEnd, typeText, view } from '../e2e/suites/collection-helpers.mjs';

const rounds = Number(process.argv[2] ?? 100);
const kinds = (process.argv[3] ?? 'burst').split(',');

/** Starts the burst in the page; it keeps going until the program dies. */
function startBurst(app, round) {
  return app.browser.execute((round) => {
    const { invoke } = window.__VELLIX__;
    const db = 'sqlite:notes.db';
    const answered = (window.__crashAnswered = []);
    const saved = (window.__crashSaved = []);
    let i = 0;
    const filler = 'x'.repeat(2000); // makes each settings save a few kilobytes
    const tick = () => {
      for (let k = 0; k < 20; k++, i++) {
        const content = `crash r${round} n${i}`;
        invoke('plugin:sql|execute', {
          db,
          query: 'INSERT INTO notes (content, collection_id) VALUES ($1, 1)',
          values: [content],
        }).then(
          () => answered.push(content),
          () => undefined,
        );
        if (k % 5 === 0) {
          const value = { round, i, filler };
          invoke('plugin:store|set', { path: '.settings.dat', key: 'crash', value })
            .then(() => invoke('plugin:store|save', { path: '.settings.dat' }))
            .then(
              () => saved.push(i),
              () => undefined,
            );
        }
      }
      setTimeout(tick, 0);
    };
    tick();
  }, round);
}

/** Checks that hold after every kill, whatever the round did. */
function commonProblems(app) {
  const problems = [];
  const integrity = app.sql('PRAGMA integrity_check');
  if (integrity[0]?.integrity_check !== 'ok')
    problems.push(`integrity_check: ${JSON.stringify(integrity)}`);
  const shared = app.sql(
    `SELECT positional_id, position, COUNT(*) AS n FROM positioned_notes
     GROUP BY positional_id, position HAVING n > 1 LIMIT 3`,
  );
  if (shared.length) problems.push(`placements share a position: ${JSON.stringify(shared)}`);
  return problems;
}

/** Starts the program on `home` and waits for the page's test hooks. */
async function started(home) {
  const app = new VellixApp(home);
  await app.start();
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 20000,
    timeoutMsg: 'the page did not expose its test hooks',
  });
  return app;
}

async function killed(app) {
  process.kill(app.programPid(), 'SIGKILL');
  await app.close();
}

function report(kind, round, line, problems) {
  const text = `${kind} round ${round}: ${line}`;
  if (problems.length) {
    console.log(`${text} — FAILED\n  ${problems.join('\n  ')}`);
    return 1;
  }
  console.log(`${text} — ok`);
  return 0;
}

async function runBurst(home) {
  let failures = 0;
  let previousCrash = null; // the "crash" value the file held after the previous round
  for (let round = 1; round <= rounds; round++) {
    const app = new VellixApp(home);
    await app.start();
    if (round === 1) {
      await app.invoke('plugin:store|set', {
        path: '.settings.dat',
        key: 'kept',
        value: { since: 'round 1' },
      });
      await app.invoke('plugin:store|save', { path: '.settings.dat' });
    }
    await startBurst(app, round);
    await sleep(100 + Math.random() * 600);
    // Whatever the page has seen answered by now was answered before the kill below.
    const answered = await app.browser.execute(() => window.__crashAnswered.slice());
    process.kill(app.programPid(), 'SIGKILL');
    await app.close();

    const problems = commonProblems(app);
    const stored = new Set(
      app
        .sql(`SELECT content FROM notes WHERE content LIKE 'crash r${round} %'`)
        .map((row) => row.content),
    );
    const missing = answered.filter((content) => !stored.has(content));
    if (missing.length)
      problems.push(`${missing.length} answered inserts are missing, e.g. ${missing[0]}`);

    let settings = null;
    try {
      settings = JSON.parse(readFileSync(app.settingsPath(), 'utf8'));
    } catch (e) {
      problems.push(`.settings.dat is not valid JSON: ${e.message}`);
    }
    if (settings !== null) {
      if (typeof settings !== 'object' || Array.isArray(settings))
        problems.push('.settings.dat is not an object');
      else {
        if (settings.kept?.since !== 'round 1') problems.push('the value saved in round 1 is gone');
        const crash = settings.crash ?? null;
        const old = JSON.stringify(crash) === JSON.stringify(previousCrash);
        const fresh = crash?.round === round && crash.filler?.length === 2000;
        if (!old && !fresh)
          problems.push(`"crash" is neither old nor new: ${JSON.stringify(crash).slice(0, 80)}`);
        previousCrash = crash;
      }
    }

    failures += report(
      'burst',
      round,
      `${answered.length} answered inserts checked, ${stored.size} stored`,
      problems,
    );
  }
  return failures;
}

// ---- import: killed while a 10,000-note collection goes in.

const IMPORTED = { notes: 10000, positionals: 3, placements: 10000 };

/** Starts the import in the page; resolves (in the page) with its duration once it is done. */
function startImport(app, record) {
  return app.browser.execute((record) => {
    const { importCollection } = window.__vellixTestHooks.data;
    window.__crashImport = { started: performance.now(), took: null };
    importCollection(record).then(
      () => (window.__crashImport.took = performance.now() - window.__crashImport.started),
      (failure) => (window.__crashImport.failure = String(failure)),
    );
  }, record);
}

/** What the database holds of the collection named `name`: null when it is absent. */
function importedContents(app, name) {
  const [row] = app.sql(`SELECT id FROM collections WHERE name = '${name}'`);
  if (!row) return null;
  const count = (sql) => app.sql(sql)[0].n;
  return {
    notes: count(`SELECT COUNT(*) AS n FROM notes WHERE collection_id = ${row.id}`),
    positionals: count(`SELECT COUNT(*) AS n FROM positionals WHERE collection_id = ${row.id}`),
    placements: count(
      `SELECT COUNT(*) AS n FROM positioned_notes WHERE positional_id IN
       (SELECT id FROM positionals WHERE collection_id = ${row.id})`,
    ),
  };
}

async function runImport(home) {
  let failures = 0;
  // A first import runs to its end: how long one takes sets the range of the kills.
  let app = await started(home);
  const version = (await app.invoke('core', { __module: 'App', message: { cmd: 'getAppVersion' } }))
    .ok;
  await startImport(app, importRecord(version));
  await app.browser.waitUntil(
    () =>
      app.browser.execute(
        () => window.__crashImport.took !== null || !!window.__crashImport.failure,
      ),
    {
      timeout: 120000,
      interval: 100,
    },
  );
  const first = await app.browser.execute(() => window.__crashImport);
  await app.close();
  if (first.failure) throw new Error(`the timing import failed: ${first.failure}`);
  app.sql("PRAGMA foreign_keys = ON; DELETE FROM collections WHERE name = 'Imported'");
  // Kills land anywhere from the start to a little past the quickest import seen so far.
  let span = first.took * 1.2;
  console.log(`the first import took ${first.took.toFixed(0)} ms`);

  for (let round = 1; round <= rounds; round++) {
    const name = `Crash import r${round}`;
    const record = importRecord(version);
    record.collection.name = name;
    app = await started(home);
    await startImport(app, record);
    await sleep(Math.random() * span);
    const state = await app.browser.execute(() => window.__crashImport);
    await killed(app);

    const problems = commonProblems(app);
    const contents = importedContents(app, name);
    const whole = contents !== null && JSON.stringify(contents) === JSON.stringify(IMPORTED);
    if (contents !== null && !whole)
      problems.push(`a partial import is stored: ${JSON.stringify(contents)}`);
    if (state.took !== null && contents === null)
      problems.push('an import the page saw done is missing');
    // Each round starts from a database without imports, so start-up stays as quick.
    app.sql(`PRAGMA foreign_keys = ON; DELETE FROM collections WHERE name = '${name}'`);
    if (state.took !== null) span = Math.min(span, state.took * 1.2);
    const answered = state.took === null ? 'not yet answered' : 'answered';
    const line = `${contents === null ? 'absent' : whole ? 'whole' : 'partial'} (${answered})`;
    failures += report('import', round, line, problems);
  }
  return failures;
}

// ---- renumber: killed while an outline stores the order a drag gave it.

const OUTLINE_NOTES = 2000;
const OUTLINE = { collection: 2, positional: 1 };

/** A collection holding one positional with OUTLINE_NOTES notes at 0 … n-1, shown at start. */
async function seedOutline(home) {
  const app = await started(home);
  const { collection, positional } = OUTLINE;
  app.sql(
    `BEGIN;
     INSERT INTO collections (id, name) VALUES (${collection}, 'Crash outline');
     INSERT INTO positionals (id, name, collection_id) VALUES (${positional}, 'Long outline', ${collection});
     WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${OUTLINE_NOTES - 1})
     INSERT INTO notes (content, collection_id) SELECT 'outline note ' || i, ${collection} FROM n;
     INSERT INTO positioned_notes SELECT ${positional}, id, id - 1, 0 FROM notes WHERE collection_id = ${collection};
     COMMIT;`,
  );
  await app.browser.executeAsync(
    (collection, positional, done) => {
      window.__vellixTestHooks.settings
        .setCollectionView({
          id: collection,
          name: 'Crash outline',
          editModeId: 3,
          viewCategoryId: 3,
          viewModeId: positional,
          themeId: 1,
        })
        .then(() => done());
    },
    collection,
    positional,
  );
  await app.close();
}

/** Shows the outline, then drops its top note on its bottom one again and again. */
async function startDragging(app) {
  await app.browser.execute((collection) => {
    window.__vellixTestHooks.state.openCollection({ id: collection, name: 'Crash outline' });
  }, OUTLINE.collection);
  await app.browser.waitUntil(
    () =>
      app.browser.execute(
        (n) => document.querySelectorAll('.noteHolder').length === n,
        OUTLINE_NOTES,
      ),
    { timeout: 60000, interval: 100, timeoutMsg: 'the outline was not drawn' },
  );
  await app.browser.execute(() => {
    window.__crashMoves = 0;
    const drag = () => {
      const holders = document.querySelectorAll('.noteHolder .noteContent');
      const data = new DataTransfer();
      data.setData('text/plain', '0');
      holders[holders.length - 1].dispatchEvent(
        new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }),
      );
      window.__crashMoves++;
      setTimeout(drag, 0);
    };
    drag();
  });
}

async function runRenumber(home) {
  await seedOutline(home);
  let failures = 0;
  for (let round = 1; round <= rounds; round++) {
    const app = await started(home);
    await startDragging(app);
    await sleep(100 + Math.random() * 1500);
    const moves = await app.browser.execute(() => window.__crashMoves);
    await killed(app);

    const problems = commonProblems(app);
    const [outline] = app.sql(
      `SELECT COUNT(*) AS notes, COUNT(DISTINCT position) AS positions, MIN(position) AS first,
       MAX(position) AS last FROM positioned_notes WHERE positional_id = ${OUTLINE.positional}`,
    );
    const expected = {
      notes: OUTLINE_NOTES,
      positions: OUTLINE_NOTES,
      first: 0,
      last: OUTLINE_NOTES - 1,
    };
    if (JSON.stringify(outline) !== JSON.stringify(expected)) {
      problems.push(
        `the outline's positions are not 0 to ${OUTLINE_NOTES - 1}: ${JSON.stringify(outline)}`,
      );
    }
    const [top] = app.sql(
      `SELECT content FROM positioned_notes JOIN notes ON notes.id = note_id
       WHERE positional_id = ${OUTLINE.positional} AND position = 0`,
    );
    failures += report(
      'renumber',
      round,
      `${moves} drags started, "${top?.content}" on top`,
      problems,
    );
  }
  return failures;
}

// ---- typing: killed a while after a user stopped typing.

// A typing round's outline: positional 1 of collection 1, shown in Free-Edit.
const TYPING_VIEW = view({ editModeId: 2, viewCategoryId: 3, viewModeId: 1 });
const TYPED_PAUSE_MS = 2000;

async function runTyping(home) {
  let failures = 0;
  for (let round = 1; round <= rounds; round++) {
    const app = new VellixApp(home);
    if (round === 1) app.writeSettings({ 'collection-views-1': TYPING_VIEW });
    await app.start();
    if (round === 1) {
      app.sql(`INSERT INTO positionals (id, name, collection_id) VALUES (1, 'Typed', 1);
               INSERT INTO notes (id, content, collection_id) VALUES (1, 'start', 1);
               INSERT INTO positioned_notes VALUES (1, 1, 0, 0);`);
    }
    await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
      timeout: 20000,
    });
    const [{ shown }] = app.sql(
      'SELECT COUNT(*) AS shown FROM positioned_notes WHERE positional_id = 1',
    );
    await openCollection(app, undefined, shown);

    const [last] = app.sql(
      'SELECT content FROM notes JOIN positioned_notes ON note_id = id ORDER BY position DESC LIMIT 1',
    );
    const edited = `${last.content} e${round}`;
    const added = `n${round}`;
    await typeAtEnd(app, shown - 1, ` e${round}`);
    await app.browser.keys(['Enter']);
    await typeText(app, added);
    const typedAt = Date.now();
    await sleep(TYPED_PAUSE_MS + Math.random() * 1000);
    const pause = Date.now() - typedAt;
    await killed(app);

    const problems = commonProblems(app);
    const editedRows = app.sql(`SELECT id FROM notes WHERE content = '${edited}'`);
    if (editedRows.length !== 1)
      problems.push(`the edit "${edited}" is stored ${editedRows.length} times`);
    const addedRows = app.sql(
      `SELECT position FROM notes LEFT JOIN positioned_notes ON note_id = id WHERE content = '${added}'`,
    );
    if (addedRows.length !== 1)
      problems.push(`the new note "${added}" is stored ${addedRows.length} times`);
    else if (addedRows[0].position !== shown) {
      problems.push(`the new note "${added}" is placed at ${addedRows[0].position}, not ${shown}`);
    }
    failures += report(
      'typing',
      round,
      `typed ${pause} ms before the kill, ${shown + 1} notes`,
      problems,
    );
  }
  return failures;
}

const runs = { burst: runBurst, import: runImport, renumber: runRenumber, typing: runTyping };
let failures = 0;
const started_at = Date.now();
for (const kind of kinds) {
  if (!runs[kind]) throw new Error(`unknown kind of round: ${kind}`);
  const home = new VellixApp().home; // one set of folders for every round of this kind
  const kindStart = Date.now();
  failures += await runs[kind](home);
  console.log(`${kind}: ${rounds} rounds in ${((Date.now() - kindStart) / 1000).toFixed(0)} s`);
  if (existsSync(home)) rmSync(home, { recursive: true, force: true });
}
const total = rounds * kinds.length;
console.log(
  failures
    ? `${failures} of ${total} rounds FAILED`
    : `all ${total} rounds passed (${((Date.now() - started_at) / 1000).toFixed(0)} s)`,
);
process.exit(failures ? 1 : 0);
