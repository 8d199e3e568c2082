// Selecting notes on the collection page in the real window (Ctrl+A, Ctrl+D, Escape, Ctrl+click,
// Shift+click, plain click, Ctrl+Enter, Shift+Enter) and the Selection menu's copy and cut, read
// back from notes.db. Duplicating, removing and deleting a selection: selection-positionals.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { colourDistance, readPixels } from '../harness/screen-pixels.mjs';
import {
  assertPaintedColours,
  chooseFromMenu,
  ctrlClick,
  focused,
  launch,
  note,
  noteTexts,
  openCollection,
  placements,
  runSql,
  screenshot,
  selectedTexts,
  shiftClick,
  typeText,
  view,
  waitFor,
  waitForRows,
} from './collection-helpers.mjs';

// Each test closes what it started: one program window at a time on the display.
const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

/** Starts in mode `editModeId` on collection 1 holding notes "N1" … "N<count>" (ids 1 …, in date order). */
async function notesApp(count, { editModeId = 3, sql = '', dark = true } = {}) {
  const app = await launch(apps, {
    'color-mode': dark,
    'collection-views-1': view({ editModeId }),
  });
  const rows = Array.from(
    { length: count },
    (_, i) => `(${i + 1}, 'N${i + 1}', '2024-01-01 10:00:0${i}', '2024-01-01 10:00:0${i}', 1)`,
  );
  runSql(
    app,
    `INSERT INTO notes (id, content, created_at, updated_at, collection_id) VALUES ${rows.join(', ')}; ${sql}`,
  );
  await openCollection(app, undefined, count);
  return app;
}

/** An element's text as the DOM holds it (WebKit's driver reads some dialog texts as empty). */
const textOf = async (element) => (await element.getProperty('textContent')).trim();

/** Clicks the empty page below the notes (near the window's bottom), so no note has the focus. */
const clickBelowNotes = (app) =>
  app.browser.action('pointer').move({ x: 400, y: 560, origin: 'viewport' }).down().up().perform();

const selectionShown = (app) => app.browser.$('.selectionButton').isExisting();

/** Opens the Selection menu and chooses `entry`; gives the dialog. */
async function openSelectionDialog(app, entry) {
  await app.browser.$('.selectionButton').click();
  const menu = await app.browser.$('[role="menu"][aria-label="Selection"]');
  const items = await menu.$$('[role="menuitem"]');
  for (const item of items) {
    if ((await textOf(item)) === entry) {
      await item.click();
      break;
    }
  }
  return app.browser.$('[role="dialog"]');
}

/** Chooses `target` in the dialog's target list (when it is not already chosen) and approves. */
async function approve(app, dialog, target) {
  const selector = dialog.$('button[aria-label="Target"]');
  if ((await textOf(selector)) !== target) {
    await selector.click();
    for (const item of await dialog.$$('[role="menu"] [role="menuitem"]')) {
      if ((await textOf(item)) === target) await item.click();
    }
  }
  assert.equal(await textOf(selector), target);
  await dialog.$('button.approveButton').click();
}

test('a selected note and the focused note look different, in both colour sets', async () => {
  for (const dark of [true, false]) {
    const app = await notesApp(3, { editModeId: 2, dark });
    await ctrlClick(app, await note(app, 0));
    assert.deepEqual(await selectedTexts(app), ['N1']);
    // The focus moves to the third note; the first stays selected.
    await app.browser.execute(() =>
      document.querySelectorAll('.noteHolder .noteContent')[2].focus(),
    );
    await waitFor(
      app,
      async () => (await focused(app)) === 'note 2',
      'the focus on the third note',
    );
    assert.deepEqual(await selectedTexts(app), ['N1']);
    const shade = dark ? 'dark' : 'light';
    const file = `/tmp/vellix-shots/selected-and-focused-${shade}.png`;
    await screenshot(app, file);
    const { boxes, highlight } = await app.browser.execute(() => ({
      boxes: [...document.querySelectorAll('.noteHolder .noteContent')].map((n) =>
        n.getBoundingClientRect().toJSON(),
      ),
      highlight: getComputedStyle(document.documentElement).getPropertyValue('--highlightColor'),
    }));
    const pixels = readPixels(file);
    const accent = [1, 3, 5].map((at) => parseInt(highlight.trim().slice(at, at + 2), 16));
    // Per note: inside it, away from its text (the bottom right); its right edge; 3 px in from its left edge.
    const look = (box) => ({
      inside: pixels.at(box.right - 20, box.bottom - 4),
      rightEdge: pixels.at(box.right - 1, box.top + box.height / 2),
      leftBand: pixels.at(box.left + 3, box.top + box.height / 2),
    });
    const [selected, plain, focusedNote] = boxes.map(look);
    const near = (a, b) => colourDistance(a, b) <= 24;
    const where = (what) => `${shade}: ${what}`;
    // The selected note is filled with a tint; the focused one keeps the plain fill.
    assert.ok(
      !near(selected.inside, plain.inside),
      where(`selected fill ${selected.inside} = plain ${plain.inside}`),
    );
    assert.ok(
      near(focusedNote.inside, plain.inside),
      where(`focused fill ${focusedNote.inside} differs`),
    );
    // The focused note has the highlight border; the selected one does not, but a highlight band.
    assert.ok(near(focusedNote.rightEdge, accent), where(`focused edge ${focusedNote.rightEdge}`));
    assert.ok(
      !near(selected.rightEdge, accent),
      where(`selected edge ${selected.rightEdge} looks focused`),
    );
    assert.ok(near(selected.leftBand, accent), where(`selected band ${selected.leftBand}`));
    assert.ok(
      !near(focusedNote.leftBand, accent),
      where(`focused band ${focusedNote.leftBand} looks selected`),
    );
    await app.close({ remove: true });
    apps.splice(apps.indexOf(app), 1);
  }
});

test('the Selection button covers no note, at any scroll position and window width', async () => {
  const app = await notesApp(40);
  await ctrlClick(app, await note(app, 0));
  await waitFor(app, () => selectionShown(app), 'the Selection button');
  const overlaps = () =>
    app.browser.execute(() => {
      const button = document.querySelector('.selectionButton').getBoundingClientRect();
      const list = document.querySelector('.outerCollection').getBoundingClientRect();
      const hits = [];
      for (const note of document.querySelectorAll('.noteHolder .noteContent')) {
        const box = note.getBoundingClientRect();
        // Only the part of the note the list shows.
        const top = Math.max(box.top, list.top);
        const bottom = Math.min(box.bottom, list.bottom);
        const apart =
          bottom <= top ||
          box.right <= button.left ||
          box.left >= button.right ||
          bottom <= button.top ||
          top >= button.bottom;
        if (!apart) hits.push(note.textContent);
      }
      const inWindow = button.left >= 0 && button.right <= innerWidth && button.top >= 0;
      return { hits, inWindow };
    });
  try {
    for (const [width, height] of [
      [800, 600],
      [620, 500],
      [480, 600],
    ]) {
      const size = await app.resize(width, height);
      for (const share of [0, 0.5, 1]) {
        await app.browser.execute((share) => {
          const list = document.querySelector('.outerCollection');
          list.scrollTop = share * (list.scrollHeight - list.clientHeight);
        }, share);
        await sleep(100);
        assert.deepEqual(
          await overlaps(),
          { hits: [], inWindow: true },
          `${size.join(' x ')}, scrolled ${share * 100}%`,
        );
      }
    }
  } finally {
    await app.resize(800, 600);
  }
  await screenshot(app, '/tmp/vellix-shots/selection-button.png');
});

test('Ctrl+A selects every note, but inside an editable note its text; Ctrl+D and Escape clear', async () => {
  const app = await notesApp(3, { editModeId: 2 });
  await (await note(app, 1)).click();
  await app.browser.keys(['Control', 'a']);
  assert.deepEqual(await selectedTexts(app), []);
  assert.equal(await app.browser.execute(() => String(window.getSelection())), 'N2');
  assert.equal(await selectionShown(app), false);

  // Outside a note the page takes Ctrl+A: every note, and no page text selected.
  await clickBelowNotes(app);
  await app.browser.keys(['Control', 'a']);
  await waitFor(app, async () => (await selectedTexts(app)).length === 3, 'every note selected');
  assert.equal(await app.browser.execute(() => String(window.getSelection())), '');
  assert.equal(await selectionShown(app), true);
  await app.browser.keys(['Control', 'd']);
  await waitFor(app, async () => (await selectedTexts(app)).length === 0, 'Ctrl+D to clear');
  assert.equal(await selectionShown(app), false);

  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Escape']);
  await waitFor(app, async () => (await selectedTexts(app)).length === 0, 'Escape to clear');

  // Read-Only: Ctrl+A selects nothing.
  await chooseFromMenu(app, 'Edit mode', 'Read-Only');
  await clickBelowNotes(app);
  await app.browser.keys(['Control', 'a']);
  assert.deepEqual(await selectedTexts(app), []);
});

test('clicks: Ctrl toggles, Shift selects a range from its anchor, a plain click clears; Ctrl/Shift+Enter too', async () => {
  const app = await notesApp(6);
  const notes = await app.browser.$$('.noteHolder .noteContent');

  // Shift+click with nothing selected: that note alone.
  await shiftClick(app, notes[3]);
  assert.deepEqual(await selectedTexts(app), ['N4']);
  await shiftClick(app, notes[3]);
  assert.deepEqual(await selectedTexts(app), ['N4']);
  await notes[0].click();
  assert.deepEqual(await selectedTexts(app), []);

  // Selected 5, then 2; Shift+click on 3: anchor 5, so 3 to 5.
  await ctrlClick(app, notes[4]);
  await ctrlClick(app, notes[1]);
  await shiftClick(app, notes[2]);
  assert.deepEqual(await selectedTexts(app), ['N3', 'N4', 'N5']);
  await ctrlClick(app, notes[3]);
  assert.deepEqual(await selectedTexts(app), ['N3', 'N5']);
  await notes[5].click();
  assert.deepEqual(await selectedTexts(app), []);

  // Selected 2, then 5; Shift+click on 3: anchor 2, so 2 to 3.
  await ctrlClick(app, notes[1]);
  await ctrlClick(app, notes[4]);
  await shiftClick(app, notes[2]);
  assert.deepEqual(await selectedTexts(app), ['N2', 'N3']);

  // In Free-Edit the keys of a note do the same.
  await chooseFromMenu(app, 'Edit mode', 'Free-Edit');
  await app.browser.keys(['Escape']);
  await (await note(app, 0)).click();
  await app.browser.keys(['Control', 'Enter']);
  assert.deepEqual(await selectedTexts(app), ['N1']);
  // The focus moves on after each key's release; the next key waits for it.
  for (const next of ['N2', 'N3']) {
    await app.browser.keys(['ArrowDown']);
    await waitFor(
      app,
      async () => (await app.browser.execute(() => document.activeElement?.textContent)) === next,
      `the focus on ${next}`,
    );
  }
  await app.browser.keys(['Shift', 'Enter']);
  assert.deepEqual(await selectedTexts(app), ['N1', 'N2', 'N3']);
  await app.browser.keys(['Control', 'Enter']);
  assert.deepEqual(await selectedTexts(app), ['N1', 'N2']);
  // Enter with a modifier never started a line or moved the focus on.
  assert.deepEqual(await noteTexts(app), ['N1', 'N2', 'N3', 'N4', 'N5', 'N6']);
});

test('the selection follows a Ctrl+ArrowDown move, and Copy to Collection copies exactly those notes', async () => {
  const app = await notesApp(4, {
    editModeId: 2,
    sql: "INSERT INTO collections (id, name) VALUES (2, 'Other'), (3, 'Third');",
  });
  await ctrlClick(app, await note(app, 2));
  await ctrlClick(app, await note(app, 0));
  await app.browser.keys(['Control', 'ArrowDown']);
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'N2,N1,N3,N4',
    'N1 to move down',
  );
  assert.deepEqual(await selectedTexts(app), ['N1', 'N3']);

  const dialog = await openSelectionDialog(app, 'Copy to Collection');
  assert.equal(await textOf(dialog.$('h2')), 'Copy 2 notes to...');
  assert.equal(await textOf(dialog.$('button.approveButton')), 'Copy');
  await dialog.$('button[aria-label="Target"]').click();
  const items = await dialog.$$('[role="menu"] [role="menuitem"]');
  const targets = [];
  for (const item of items) targets.push(await textOf(item));
  assert.deepEqual(targets, ['Other', 'Third']);
  await items[1].click();
  await approve(app, dialog, 'Third');
  assert.equal(await app.browser.$('[role="dialog"]').isExisting(), false);
  assert.deepEqual(await selectedTexts(app), []);
  assert.equal(await selectionShown(app), false);

  // In selection order: N3 first, then N1; the source notes stay.
  const copies = await waitForRows(
    app,
    'SELECT id, content FROM notes WHERE collection_id = 3 ORDER BY id',
    (r) => r.length === 2,
    'two copies',
  );
  assert.deepEqual(
    copies.map((r) => r.content),
    ['N3', 'N1'],
  );
  assert.ok(
    copies.every((r) => r.id > 4),
    'copies are new notes',
  );
  assert.deepEqual(
    app.sql('SELECT id FROM notes WHERE collection_id = 1 ORDER BY id').map((r) => r.id),
    [1, 2, 3, 4],
  );
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM notes WHERE collection_id = 2')[0].n, 0);
});

test('cutting three notes removes exactly them from the list and from every positional of the source', async () => {
  const app = await notesApp(5, {
    sql: `INSERT INTO collections (id, name) VALUES (2, 'Other');
          INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1), (6, 'Route', 1);
          INSERT INTO positioned_notes VALUES (5, 1, 0, 0), (5, 2, 1, 1), (5, 3, 2, 0), (6, 4, 0, 0), (6, 3, 1, 0);`,
  });
  for (const index of [3, 0, 1]) await ctrlClick(app, await note(app, index));
  const dialog = await openSelectionDialog(app, 'Cut to Collection');
  assert.equal(await textOf(dialog.$('h2')), 'Cut 3 notes to...');
  assert.equal(await textOf(dialog.$('button.approveButton')), 'Cut');
  await approve(app, dialog, 'Other');
  // The cut notes leave the list at once.
  assert.deepEqual(await noteTexts(app), ['N3', 'N5']);
  assert.equal(await app.browser.$('[role="dialog"]').isExisting(), false);

  await waitForRows(
    app,
    'SELECT id FROM notes WHERE collection_id = 2 ORDER BY id',
    (r) => r.map((row) => row.id).join() === '1,2,4',
    'notes 1, 2 and 4 in Other',
  );
  assert.deepEqual(
    app.sql('SELECT id FROM notes WHERE collection_id = 1 ORDER BY id').map((r) => r.id),
    [3, 5],
  );
  assert.deepEqual(placements(app, 5), ['N3@2/0']);
  assert.deepEqual(placements(app, 6), ['N3@1/0']);
});

test('Copy to Positional lands at the end, numbered after the notes there, skipping one already placed', async () => {
  const app = await notesApp(4, {
    sql: `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1);
          INSERT INTO positioned_notes VALUES (5, 1, 0, 0), (5, 2, 1, 1);`,
  });
  for (const index of [3, 0, 2]) await ctrlClick(app, await note(app, index));
  const dialog = await openSelectionDialog(app, 'Copy to Positional');
  assert.equal(await textOf(dialog.$('h2')), 'Copy 3 notes to...');
  // The same notes are placed again, not copied: the dialog says so.
  assert.equal(
    await textOf(dialog.$('.outcome')),
    'The notes will appear in both positionals; changes show in both.',
  );
  await approve(app, dialog, 'Plan');
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes',
    (r) => r.length === 4,
    'two notes added',
  );
  assert.deepEqual(placements(app, 5), ['N1@0/0', 'N2@1/1', 'N4@2/0', 'N3@3/0']);
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM notes')[0].n, 4);

  // Shown under Ordered List, the copies continue the top level after the first note.
  await chooseFromMenu(app, 'Theme', 'Ordered List');
  await chooseFromMenu(app, 'View', 'Plan');
  await waitFor(app, async () => (await noteTexts(app)).join() === 'N1,N2,N4,N3', 'the outline');
  const labelTexts = await app.browser.execute(() =>
    [...document.querySelectorAll('.noteHolder')].map(
      (h) => h.querySelector('.label')?.textContent ?? null,
    ),
  );
  assert.deepEqual(labelTexts, ['I.', 'A.', 'II.', 'III.']);
});

test('Copy to Positional into a positional that lost a note meanwhile still lands last, with a place of its own', async () => {
  // Plan lost its first note while the date view was shown: N2 and N3 keep positions 1 and 2.
  const app = await notesApp(4, {
    sql: `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1);
          INSERT INTO positioned_notes VALUES (5, 2, 1, 0), (5, 3, 2, 0);`,
  });
  await ctrlClick(app, await note(app, 3));
  await approve(app, await openSelectionDialog(app, 'Copy to Positional'), 'Plan');
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes WHERE positional_id = 5',
    (r) => r.length === 3,
    'N4 added',
  );
  assert.deepEqual(placements(app, 5), ['N2@1/0', 'N3@2/0', 'N4@3/0']);

  // Shown, the outline keeps that order and stores it as 0, 1, 2.
  await chooseFromMenu(app, 'View', 'Plan');
  await waitFor(app, async () => (await noteTexts(app)).join() === 'N2,N3,N4', 'the outline');
  await waitForRows(
    app,
    'SELECT MIN(position) AS first FROM positioned_notes WHERE positional_id = 5',
    ([r]) => r.first === 0,
    'renumbered',
  );
  assert.deepEqual(placements(app, 5), ['N2@0/0', 'N3@1/0', 'N4@2/0']);
});

test('the three texts shown when there is nowhere to copy or cut to', async () => {
  const app = await notesApp(2, {
    sql: `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1);
          INSERT INTO positioned_notes VALUES (5, 1, 0, 0);`,
  });
  await chooseFromMenu(app, 'View', 'Plan');
  await waitFor(app, async () => (await noteTexts(app)).join() === 'N1', 'the outline');
  await ctrlClick(app, await note(app, 0));
  for (const [entry, message] of [
    ['Copy to Positional', 'There are no positionals to copy notes to.'],
    ['Copy to Collection', 'There are no collections to copy notes to.'],
    ['Cut to Collection', 'There are no collections to cut notes to.'],
  ]) {
    const dialog = await openSelectionDialog(app, entry);
    await waitFor(
      app,
      async () => await dialog.$('.noTarget').isExisting(),
      `the text of ${entry}`,
    );
    assert.equal(await textOf(dialog.$('.noTarget')), message);
    assert.equal(await dialog.$('button[aria-label="Target"]').isExisting(), false);
    assert.equal(await dialog.$('button.approveButton').isExisting(), false);
    await dialog.$('button.close').click();
    assert.equal(await app.browser.$('[role="dialog"]').isExisting(), false);
  }
  // The only positional is not a target, but the view menu still lists it; nothing changed.
  await app.browser.$('button[aria-label="View"]').click();
  assert.match(
    await app.browser.$('[role="menu"]').getProperty('textContent'),
    /Positional:\s*Plan/,
  );
  assert.deepEqual(await selectedTexts(app), ['N1']);
  assert.deepEqual(placements(app, 5), ['N1@0/0']);
});

test("the selection menu and the copy dialog are drawn in each colour set's colours", async () => {
  const fills = {};
  for (const dark of [true, false]) {
    const app = await notesApp(4, {
      dark,
      sql: "INSERT INTO collections (id, name) VALUES (2, 'Other');",
    });
    for (const index of [1, 2]) await ctrlClick(app, await note(app, index));
    const shade = dark ? 'dark' : 'light';
    await app.browser.$('.selectionButton').click();
    await assertPaintedColours(
      app,
      `/tmp/vellix-shots/selection-menu-${shade}.png`,
      [
        { selector: '.selectionButton', property: 'backgroundColor', x: 6, y: 6 },
        {
          selector: '[role="menu"][aria-label="Selection"]',
          property: 'backgroundColor',
          x: -6,
          y: -6,
        },
      ],
      `${shade} Selection menu`,
    );
    await app.browser.keys(['Escape']);
    const dialog = await openSelectionDialog(app, 'Copy to Collection');
    await dialog.$('button[aria-label="Target"]').waitForExist();
    await dialog.$('button[aria-label="Target"]').click();
    await assertPaintedColours(
      app,
      `/tmp/vellix-shots/selection-dialog-${shade}.png`,
      [
        { selector: '[role="dialog"]', property: 'backgroundColor', x: 6, y: -6 },
        {
          selector: '[role="dialog"] [role="menu"][aria-label="Target"]',
          property: 'backgroundColor',
          x: -6,
          y: -6,
        },
      ],
      `${shade} copy dialog`,
    );
    fills[shade] = await app.browser.execute(
      () => getComputedStyle(document.querySelector('[role="dialog"]')).backgroundColor,
    );
    await app.close({ remove: true });
    apps.splice(apps.indexOf(app), 1);
  }
  assert.notEqual(fills.dark, fills.light, 'both colour sets draw the dialog alike');
});
