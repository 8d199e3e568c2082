// Shared steps of the collection page and note view tests: start the program on prepared
// settings, put notes into notes.db, open a collection and read what the page shows.
import { execFileSync, spawn } from 'node:child_process';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import assert from 'node:assert/strict';
import { VellixApp } from '../harness/vellix-app.mjs';
import { colourDistance, cssRgb, readPixels } from '../harness/screen-pixels.mjs';

/** Starts the program (on `settings` when given) and waits until the test hooks are there. */
export async function launch(apps, settings) {
  const app = new VellixApp();
  apps.push(app);
  if (settings) app.writeSettings(settings);
  await app.start();
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 20000,
    timeoutMsg: 'the page did not expose its test hooks',
  });
  return app;
}

/** A CollectionView record for collection 1. */
export function view(fields = {}) {
  return {
    id: 1,
    name: 'Vellix',
    editModeId: 1,
    viewCategoryId: 1,
    viewModeId: 1,
    themeId: 1,
    ...fields,
  };
}

/**
 * Runs SQL statements on notes.db (the database is open in the program: WAL allows this). A write
 * of the program's own (at start it stores what it opened) may hold the lock a moment: the client
 * waits for it as the program's own connection would, instead of failing at once.
 */
export function runSql(app, sql) {
  execFileSync('sqlite3', ['-cmd', '.timeout 5000', join(app.appDir, 'notes.db'), sql]);
}

/** Quotes text for an SQL statement of the test's own. */
export const text = (value) => `'${String(value).replaceAll("'", "''")}'`;

/** Puts notes into collection 1: [content, created_at, updated_at?] each, ids in that order. */
export function seedNotes(app, notes, collectionId = 1) {
  const rows = notes.map(
    ([content, created, updated = created]) =>
      `(${text(content)}, ${text(created)}, ${text(updated)}, ${collectionId})`,
  );
  runSql(
    app,
    `INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES ${rows.join(', ')};`,
  );
}

/** Calls a test hook of the page: `area` is data, settings or state; resolves its answer. */
export async function hook(app, area, name, ...args) {
  const answer = await app.browser.executeAsync(
    (area, name, args, done) => {
      Promise.resolve()
        .then(() => window.__vellixTestHooks[area][name](...args))
        .then(
          (ok) => done({ ok: ok ?? null }),
          (failure) => done({ rejected: String(failure) }),
        );
    },
    area,
    name,
    args,
  );
  if ('rejected' in answer) throw new Error(`${area}.${name}: ${answer.rejected}`);
  return answer.ok;
}

/** Opens the collection on the collection page and waits until its notes are listed. */
export async function openCollection(app, collection = { id: 1, name: 'Vellix' }, noteCount) {
  await app.browser.execute((c) => window.__vellixTestHooks.state.openCollection(c), collection);
  await waitFor(app, async () => (await selectorTexts(app)).view !== '', 'the view to be shown');
  // A long list arrives a page at a time; it says it is busy until every note is read.
  await waitFor(
    app,
    () => app.browser.execute(() => !document.querySelector('[aria-busy="true"]')),
    'every note to be read',
  );
  if (noteCount !== undefined) {
    await waitFor(
      app,
      async () => (await noteTexts(app)).length === noteCount,
      `${noteCount} notes`,
    );
  }
  // A drawn note is hidden until the list has measured it, a frame after it is made.
  await waitFor(
    app,
    () =>
      app.browser.execute(() =>
        [...document.querySelectorAll('.noteHolder[data-index]')].every(
          (holder) => getComputedStyle(holder.parentElement).visibility !== 'hidden',
        ),
      ),
    'the notes to be measured',
  );
}

/**
 * Every note of the list, in the order shown: its text and whether it is drawn selected. The list
 * draws only the notes near its window, so this scrolls through it as a reader would, top to
 * bottom, then back to where it was.
 */
export function scanNotes(app) {
  return app.browser.executeAsync((done) => {
    const area = document.querySelector('.outerCollection');
    if (!area) return done([]);
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const notes = new Map();
    const collect = () => {
      for (const holder of document.querySelectorAll('.noteHolder[data-index]')) {
        const content = holder.querySelector(':scope > .noteContent');
        notes.set(Number(holder.dataset.index), {
          text: content?.textContent ?? '',
          selected: !!content?.classList.contains('noteSelected'),
        });
      }
    };
    (async () => {
      // A list kept at its end after an append (until it is still) would pull the scan back.
      for (let still = 0, frames = 0, last = ''; still < 4 && frames < 120; frames++) {
        const now = `${area.scrollTop}/${area.scrollHeight}`;
        still = now === last ? still + 1 : 0;
        last = now;
        await frame();
      }
      const start = area.scrollTop;
      collect();
      if (area.scrollHeight > area.clientHeight) {
        area.scrollTop = 0;
        await frame();
        await frame();
        for (let step = 0; step < 10000; step++) {
          collect();
          if (area.scrollTop + area.clientHeight >= area.scrollHeight - 1) break;
          area.scrollTop += Math.max(1, Math.floor(area.clientHeight * 0.8));
          await frame();
          await frame();
        }
        area.scrollTop = start;
        await frame();
      }
      done([...notes].sort(([a], [b]) => a - b).map(([, note]) => note));
    })();
  });
}

/** The texts of all the notes, in the order shown (scrolling through the list; see scanNotes). */
export async function noteTexts(app) {
  return (await scanNotes(app)).map((note) => note.text);
}

/** The texts the toolbar's three selectors show. */
export function selectorTexts(app) {
  return app.browser.execute(() => {
    const shown = (name) =>
      document.querySelector(`button.selector[aria-label="${name}"] .selectorText`)?.textContent ??
      '';
    return {
      mode: shown('Edit mode'),
      view: shown('View'),
      theme: shown('Theme'),
    };
  });
}

/**
 * The n-th note's content element (0-based), scrolled into the list's window first as a reader
 * would scroll to it: the list draws only the notes near its window.
 */
export async function note(app, index) {
  const drawn = await app.browser.executeAsync((index, done) => {
    const area = document.querySelector('.outerCollection');
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const holder = () => document.querySelector(`.noteHolder[data-index="${index}"]`);
    (async () => {
      for (let step = 0; area && step < 1000 && !holder(); step++) {
        const shown = [...document.querySelectorAll('.noteHolder[data-index]')].map((h) =>
          Number(h.dataset.index),
        );
        // A list just shown draws its notes once it has measured its window.
        if (shown.length === 0 && step < 100) {
          await frame();
          continue;
        }
        const below = shown.length === 0 || Math.max(...shown) < index;
        const before = area.scrollTop;
        area.scrollTop += (below ? 1 : -1) * Math.floor(area.clientHeight * 0.8);
        if (area.scrollTop === before) break;
        await frame();
        await frame();
      }
      holder()?.scrollIntoView({ block: 'nearest', behavior: 'instant' });
      // Until the list has drawn what a scroll brought into its window, its notes may change.
      let last = null;
      for (let settle = 0; settle < 20 && holder() !== last; settle++) {
        last = holder();
        await frame();
        await frame();
      }
      done(!!holder());
    })();
  }, index);
  assert.ok(drawn, `there is no note ${index}`);
  return app.browser.$(`.noteHolder[data-index="${index}"] > .noteContent`);
}

/** Which element has the focus: "append", "note <index>", "holder <index>" or its tag name. */
export function focused(app) {
  return app.browser.execute(() => {
    const active = document.activeElement;
    if (active?.classList.contains('appendInput')) return 'append';
    if (active?.classList.contains('noteHolder')) return `holder ${active.dataset.index}`;
    const holder = active?.parentElement;
    if (active?.classList.contains('noteContent') && holder?.classList.contains('noteHolder'))
      return `note ${holder.dataset.index}`;
    return active?.tagName ?? 'none';
  });
}

/** Chooses an entry of a toolbar menu: the selector's name and the entry's text. */
export async function chooseFromMenu(app, selectorName, entryText, nth = 0) {
  await app.browser.$(`button[aria-label="${selectorName}"]`).click();
  const entries = await app.browser.$$(`[role="menu"] [role="menuitem"]`);
  const matching = [];
  for (const entry of entries) {
    if ((await entry.getProperty('textContent')).trim() === entryText) matching.push(entry);
  }
  assert.ok(matching[nth], `the ${selectorName} menu has no "${entryText}"`);
  await matching[nth].click();
}

/** Waits until `check` holds; fails with `what`. */
export async function waitFor(app, check, what, timeout = 10000) {
  await app.browser.waitUntil(check, {
    timeout,
    interval: 50,
    timeoutMsg: `timed out waiting for ${what}`,
  });
}

/** Waits until a query on notes.db answers rows that satisfy `check`, and gives them. */
export async function waitForRows(app, query, check, what) {
  let rows = [];
  for (let i = 0; i < 200; i++) {
    rows = app.sql(query);
    if (check(rows)) return rows;
    await sleep(50);
  }
  assert.fail(`notes.db never showed ${what}: ${JSON.stringify(rows)}`);
}

/** Waits until the settings file satisfies `check`, and gives it. */
export async function waitForSettings(app, check, what) {
  let file = null;
  for (let i = 0; i < 200; i++) {
    file = app.settings();
    if (file && check(file)) return file;
    await sleep(50);
  }
  assert.fail(`the settings file never ${what}: ${JSON.stringify(file)}`);
}

/** Clicks `element` while Ctrl is held. */
export async function ctrlClick(app, element) {
  const key = app.browser.action('key').down('\uE009').pause(20).pause(20).pause(20).up('\uE009');
  const pointer = app.browser.action('pointer').move({ origin: element }).down().up().pause(20);
  await app.browser.actions([key, pointer]);
}

/** Types `value` key by key where the focus is (a key sequence for each character in turn). */
export async function typeText(app, value) {
  const keys = app.browser.action('key');
  for (const character of value) keys.down(character).up(character);
  await keys.perform();
}

/** Puts the caret at the end of note `index` and types `value` there. */
export async function typeAtEnd(app, index, value) {
  await (await note(app, index)).click();
  await app.browser.keys(['Control', 'End']);
  await typeText(app, value);
}

/** Saves a screenshot once the page has painted its latest state. */
export async function screenshot(app, path) {
  await app.browser.executeAsync((done) =>
    requestAnimationFrame(() => requestAnimationFrame(() => done())),
  );
  await sleep(150);
  await app.screenshot(path);
}

/**
 * Takes a screenshot into `path` and checks that each sample's pixel shows the colour the page
 * computes for it: a sample names an element (`selector`, its first match), the CSS colour
 * property to compare (`property`) and a point inside it (`x`, `y`: from its left or top edge,
 * or from its right or bottom edge when negative).
 */
export async function assertPaintedColours(app, path, samples, where) {
  await screenshot(app, path);
  const measured = await app.browser.execute(
    (samples) =>
      samples.map(({ selector, property }) => {
        const element = document.querySelector(selector);
        return element
          ? {
              box: element.getBoundingClientRect().toJSON(),
              colour: getComputedStyle(element)[property],
            }
          : null;
      }),
    samples,
  );
  const pixels = readPixels(path);
  samples.forEach((sample, index) => {
    const { box, colour } = measured[index] ?? {};
    assert.ok(box, `${where}: nothing matches ${sample.selector}`);
    const x = sample.x >= 0 ? box.left + sample.x : box.right + sample.x;
    const y = sample.y >= 0 ? box.top + sample.y : box.bottom + sample.y;
    const shown = pixels.at(x, y);
    const expected = cssRgb(colour);
    assert.ok(
      colourDistance(shown, expected) <= 24,
      `${where}: ${sample.selector} ${sample.property} at (${x}, ${y}) is ${shown}, not ${expected}`,
    );
  });
}

/**
 * Asks the window manager to close this app's window the way a user does, with Alt+F4 (openbox
 * closes on it). Windows of programs that outlived earlier tests may share the display, so the
 * window is found by its process.
 */
export function pressAltF4(app) {
  const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  const [window] = xdotool('search', '--onlyvisible', '--pid', String(app.programPid())).split(
    '\n',
  );
  xdotool('windowactivate', '--sync', window);
  xdotool('key', '--clearmodifiers', 'alt+F4');
}

/** Clicks `element` while Shift is held. */
export async function shiftClick(app, element) {
  const key = app.browser.action('key').down('\uE008').pause(20).pause(20).pause(20).up('\uE008');
  const pointer = app.browser.action('pointer').move({ origin: element }).down().up().pause(20);
  await app.browser.actions([key, pointer]);
}

/** For each note shown: its text and whether it is drawn selected. */
export function selectedTexts(app) {
  return app.browser.execute(() =>
    [...document.querySelectorAll('.noteHolder .noteContent.noteSelected')].map(
      (note) => note.textContent,
    ),
  );
}

/**
 * Puts positional "Plan" (id 5) of collection 1 into notes.db, holding `outline` ([content, depth]
 * each) as notes 1, 2, … at the stored `positions` (0, 1, 2, … when not given).
 */
export function seedOutline(app, outline, { positions } = {}) {
  const notes = outline.map(([content], index) => `(${index + 1}, ${text(content)}, 1)`);
  const placed = outline.map(
    ([, depth], index) => `(5, ${index + 1}, ${positions ? positions[index] : index}, ${depth})`,
  );
  runSql(
    app,
    `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1);
     INSERT INTO notes (id, content, collection_id) VALUES ${notes.join(', ')};
     INSERT INTO positioned_notes (positional_id, note_id, position, indents) VALUES ${placed.join(', ')};`,
  );
}

/** The placements of a positional as "content@position/indents", by position. */
export function placements(app, positionalId) {
  return app
    .sql(
      `SELECT content, position, indents FROM positioned_notes JOIN notes ON notes.id = note_id
       WHERE positional_id = ${positionalId} ORDER BY position, content`,
    )
    .map((row) => `${row.content}@${row.position}/${row.indents}`);
}

/** The list labels shown, one per note holder (null where a note has none). */
export function labels(app) {
  return app.browser.execute(() =>
    [...document.querySelectorAll('.noteHolder')].map(
      (holder) => holder.querySelector('.label')?.textContent ?? null,
    ),
  );
}

/**
 * Drags note holder `from` onto note holder `to` (in list order among the holders drawn) with the real
 * pointer (X events through xdotool), so the web view runs its own drag and drop. `alt`: Alt is
 * held from just after the press (a press with Alt held is a window manager's window move).
 * One drag per program: under the virtual display the web view takes no press after a drop.
 */
export async function dragNote(app, from, to, { alt = false } = {}) {
  const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  const [window] = xdotool('search', '--onlyvisible', '--pid', String(app.programPid())).split(
    '\n',
  );
  const geometry = xdotool('getwindowgeometry', '--shell', window);
  const origin = (name) => Number(new RegExp(`^${name}=(-?\\d+)`, 'm').exec(geometry)[1]);
  // In list order: the windowed list keeps a moved note's element where it was in the document.
  const centres = await app.browser.execute(() =>
    [...document.querySelectorAll('.noteHolder[data-index]')]
      .sort((a, b) => Number(a.dataset.index) - Number(b.dataset.index))
      .map((holder) => {
        const box = holder.querySelector(':scope > .noteContent').getBoundingClientRect();
        return [box.x + box.width / 2, box.y + box.height / 2];
      }),
  );
  const point = ([x, y]) => [
    String(Math.round(origin('X') + x)),
    String(Math.round(origin('Y') + y)),
  ];
  const [[fromX, fromY], [toX, toY]] = [centres[from], centres[to]];
  xdotool('mousemove', '--sync', ...point([fromX, fromY]));
  xdotool('mousedown', '1');
  if (alt) xdotool('keydown', 'alt');
  for (let step = 1; step <= 10; step++) {
    xdotool(
      'mousemove',
      '--sync',
      ...point([fromX + ((toX - fromX) * step) / 10, fromY + ((toY - fromY) * step) / 10]),
    );
    await sleep(50);
  }
  await sleep(200);
  xdotool('mouseup', '1');
  if (alt) xdotool('keyup', 'alt');
}

/**
 * Holds notes.db's write lock from a sqlite3 client until `release` is called, so that the
 * program's writes wait (up to its busy timeout) and a test can act while a store is under way.
 */
export async function holdWriteLock(app) {
  const client = spawn('sqlite3', [join(app.appDir, 'notes.db')], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  let output = '';
  client.stdout.on('data', (chunk) => (output += chunk));
  client.stdin.write("BEGIN IMMEDIATE;\nSELECT 'locked';\n");
  for (let i = 0; i < 200 && !output.includes('locked'); i++) await sleep(25);
  assert.ok(output.includes('locked'), 'the write lock was not taken');
  return {
    async release() {
      client.stdin.end('COMMIT;\n');
      await new Promise((resolve) =>
        client.exitCode !== null ? resolve() : client.once('exit', resolve),
      );
    },
  };
}

/** Makes notes.db refuse to insert a note whose content starts with `prefix`. */
export function refuseNotesStartingWith(app, prefix) {
  runSql(
    app,
    `CREATE TRIGGER refuse_note BEFORE INSERT ON notes WHEN NEW.content LIKE ${text(`${prefix}%`)}
     BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;`,
  );
}

/**
 * Where the caret and the selection are in the focused element: the text before and inside the
 * selection, and whether it is collapsed.
 */
export function selectionIn(app) {
  return app.browser.execute(() => {
    const element = document.activeElement;
    const selection = window.getSelection();
    if (!element || !selection?.rangeCount) return null;
    const range = selection.getRangeAt(0);
    const before = document.createRange();
    before.selectNodeContents(element);
    before.setEnd(range.startContainer, range.startOffset);
    return {
      before: before.toString(),
      selected: range.toString(),
      collapsed: range.collapsed,
    };
  });
}

/**
 * Marks every note element shown, and later tells whether the same elements are still there in
 * the same order (a list drawn again or re-sorted would not be).
 */
export async function markNotes(app) {
  await app.browser.execute(() =>
    document
      .querySelectorAll('.noteHolder .noteContent')
      .forEach((note, index) => (note.dataset.mark = String(index))),
  );
  return () =>
    app.browser.execute(() =>
      [...document.querySelectorAll('.noteHolder .noteContent')].map(
        (note) => note.dataset.mark ?? null,
      ),
    );
}

/**
 * Dispatches a keydown of `key` that an input method is composing with on the focused element
 * (`how`: "isComposing" or "keyCode 229"), as WebKit reports it; tells whether its default was
 * prevented.
 */
export function composingKeydown(app, key, how = 'isComposing') {
  return app.browser.execute(
    (key, how) => {
      const event = new KeyboardEvent('keydown', {
        key,
        code: key,
        bubbles: true,
        cancelable: true,
        isComposing: how === 'isComposing',
      });
      if (how === 'keyCode 229') Object.defineProperty(event, 'keyCode', { value: 229 });
      document.activeElement.dispatchEvent(event);
      return event.defaultPrevented;
    },
    key,
    how,
  );
}
