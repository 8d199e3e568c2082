// What the Selection menu does with positionals in the real window, read back from notes.db: the
// count on its button, Duplicate to Positional (new notes, list order, relative depths), Remove
// from Positional (and Shift+Delete in a note), Delete Selected, and the notice of a deleted note
// naming the other positionals it was in. Each is one step, which the notice's Undo takes back.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  chooseFromMenu,
  ctrlClick,
  focused,
  launch,
  note,
  noteTexts,
  openCollection,
  placements,
  runSql,
  typeAtEnd,
  view,
  waitFor,
  waitForRows,
} from './collection-helpers.mjs';

const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

const PLAN = ['N1@0/0', 'N2@1/1', 'N3@2/2', 'N4@3/1', 'N5@4/0'];

/**
 * Collection 1 holds notes N1 … N5 (ids 1 …), shown in Free-Edit on positional "Plan" (5) at
 * depths 0, 1, 2, 1, 0. "Ideas" (6) holds N5 and N1, "Trips" (7) holds N1.
 */
async function outlineApp() {
  const app = await launch(apps, {
    'color-mode': true,
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5 }),
  });
  const notes = [1, 2, 3, 4, 5].map(
    (id) => `(${id}, 'N${id}', '2024-01-01 10:00:0${id}', '2024-01-01 10:00:0${id}', 1)`,
  );
  runSql(
    app,
    `INSERT INTO notes (id, content, created_at, updated_at, collection_id) VALUES ${notes.join(', ')};
     INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1), (6, 'Ideas', 1), (7, 'Trips', 1);
     INSERT INTO positioned_notes VALUES (5, 1, 0, 0), (5, 2, 1, 1), (5, 3, 2, 2), (5, 4, 3, 1),
       (5, 5, 4, 0), (6, 5, 0, 0), (6, 1, 1, 0), (7, 1, 0, 0);`,
  );
  await openCollection(app, undefined, 5);
  return app;
}

/** An element's text as the DOM holds it. */
const textOf = async (element) => (await element.getProperty('textContent')).trim();

const noticeText = (app) =>
  app.browser.execute(() => document.querySelector('.notice .text')?.textContent ?? null);

const waitForNotice = (app, text) =>
  waitFor(app, async () => (await noticeText(app)) === text, `the notice "${text}"`);

/** Opens the Selection menu and gives the names of its entries. */
async function selectionEntries(app) {
  await app.browser.$('.selectionButton').click();
  const names = [];
  for (const item of await app.browser.$$(
    '[role="menu"][aria-label="Selection"] [role="menuitem"]',
  ))
    names.push(await textOf(item));
  return names;
}

/** Chooses `entry` of the Selection menu. */
async function chooseSelection(app, entry) {
  await app.browser.$('.selectionButton').click();
  for (const item of await app.browser.$$(
    '[role="menu"][aria-label="Selection"] [role="menuitem"]',
  )) {
    if ((await textOf(item)) === entry) return item.click();
  }
  assert.fail(`the Selection menu has no "${entry}"`);
}

/** Every note and every placement, to compare before and after a step and its undo. */
const rows = (app) => ({
  notes: app.sql('SELECT * FROM notes ORDER BY id'),
  placements: app.sql('SELECT * FROM positioned_notes ORDER BY 1, 2'),
});

/** Clicks the notice's Undo and waits until the rows are `before` again. */
async function undoFromNotice(app, before, what) {
  await app.browser.$('.notice button.undo').click();
  await waitForRows(
    app,
    'SELECT 1',
    () => JSON.stringify(rows(app)) === JSON.stringify(before),
    `the rows before ${what}`,
  );
}

test('the button counts the selected notes; Remove from Positional is offered only in a positional', async () => {
  const app = await outlineApp();
  await ctrlClick(app, await note(app, 0));
  await ctrlClick(app, await note(app, 2));
  assert.equal(await textOf(app.browser.$('.selectionButton')), '2 selected');
  assert.deepEqual(await selectionEntries(app), [
    'Copy to Positional',
    'Duplicate to Positional',
    'Remove from Positional',
    'Cut to Collection',
    'Copy to Collection',
    'Delete Selected',
  ]);
  await app.browser.$('.selectionButton').click();

  await chooseFromMenu(app, 'View', 'Old to New');
  await waitFor(app, async () => (await noteTexts(app)).join() === 'N1,N2,N3,N4,N5', 'the dates');
  for (const index of [4, 1, 3]) await ctrlClick(app, await note(app, index));
  assert.equal(await textOf(app.browser.$('.selectionButton')), '3 selected');
  assert.deepEqual(await selectionEntries(app), [
    'Copy to Positional',
    'Duplicate to Positional',
    'Cut to Collection',
    'Copy to Collection',
    'Delete Selected',
  ]);
});

test('Duplicate to Positional: new notes at the end of the target, in list order, at relative depths; a copy edited leaves its original', async () => {
  const app = await outlineApp();
  const before = rows(app);
  // Selected N4, N2, N3; the outline lists them N2 (depth 1), N3 (2), N4 (1).
  for (const index of [3, 1, 2]) await ctrlClick(app, await note(app, index));
  await chooseSelection(app, 'Duplicate to Positional');
  const dialog = app.browser.$('[role="dialog"]');
  await dialog.$('button[aria-label="Target"]').waitForExist();
  assert.equal(await textOf(dialog.$('h2')), 'Duplicate 3 notes to...');
  assert.equal(
    await textOf(dialog.$('.outcome')),
    'New notes with the same text are added at the end; changing one leaves the other.',
  );
  await dialog.$('button[aria-label="Target"]').click();
  const targets = await dialog.$$('[role="menu"] [role="menuitem"]');
  const names = [];
  for (const item of targets) names.push(await textOf(item));
  assert.deepEqual(names, ['Plan', 'Ideas', 'Trips']);
  await targets[1].click();
  await dialog.$('button.approveButton').click();

  const ideas = await waitForRows(
    app,
    `SELECT note_id, content, collection_id, position, indents FROM positioned_notes
     JOIN notes ON notes.id = note_id WHERE positional_id = 6 ORDER BY position`,
    (r) => r.length === 5,
    'three notes added to Ideas',
  );
  assert.deepEqual(
    ideas.map((r) => `${r.content}@${r.position}/${r.indents}`),
    ['N5@0/0', 'N1@1/0', 'N2@2/0', 'N3@3/1', 'N4@4/0'],
  );
  const copies = ideas.slice(2);
  assert.ok(
    copies.every((r) => r.note_id > 5 && r.collection_id === 1),
    `new notes of the collection: ${JSON.stringify(copies)}`,
  );
  assert.deepEqual(placements(app, 5), PLAN);
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM notes')[0].n, 8);
  await waitForNotice(app, '3 notes duplicated to “Ideas”');

  // The copy of N3, edited in Ideas, changes alone.
  await chooseFromMenu(app, 'View', 'Ideas');
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'N5,N1,N2,N3,N4',
    'Ideas with the copies',
  );
  await typeAtEnd(app, 3, ' changed');
  await app.browser.execute(() => document.activeElement?.blur());
  await waitForRows(
    app,
    `SELECT content FROM notes WHERE id = ${copies[1].note_id}`,
    ([r]) => r?.content === 'N3 changed',
    'the copy edited',
  );
  assert.equal(app.sql('SELECT content FROM notes WHERE id = 3')[0].content, 'N3');

  // The duplicate was one step: undone, the notes and placements are as before it (the edit of
  // the copy, a later step, is undone first).
  await app.browser.keys(['Control', 'z']);
  await waitForRows(
    app,
    `SELECT content FROM notes WHERE id = ${copies[1].note_id}`,
    ([r]) => r?.content === 'N3',
    'the edit undone',
  );
  await app.browser.keys(['Control', 'z']);
  await waitForRows(
    app,
    'SELECT 1',
    () => JSON.stringify(rows(app)) === JSON.stringify(before),
    'the rows before the duplicate',
  );
});

test('Remove from Positional takes the notes out of the shown positional only, at once, renumbering; Undo brings them back', async () => {
  const app = await outlineApp();
  const before = rows(app);
  await ctrlClick(app, await note(app, 3));
  await ctrlClick(app, await note(app, 4));
  await chooseSelection(app, 'Remove from Positional');
  assert.deepEqual(await noteTexts(app), ['N1', 'N2', 'N3']);
  assert.equal(await app.browser.$('.selectionButton').isExisting(), false);
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes WHERE positional_id = 5',
    (r) => r.length === 3,
    'two placements gone',
  );
  assert.deepEqual(placements(app, 5), ['N1@0/0', 'N2@1/1', 'N3@2/2']);
  // Still notes of the collection, and N5 still in Ideas.
  assert.deepEqual(
    app.sql('SELECT id FROM notes ORDER BY id').map((r) => r.id),
    [1, 2, 3, 4, 5],
  );
  assert.deepEqual(placements(app, 6), ['N5@0/0', 'N1@1/0']);
  await waitForNotice(app, '2 notes removed from “Plan”');

  await undoFromNotice(app, before, 'the removal');
  await waitFor(
    app,
    async () => (await noteTexts(app).catch(() => [])).join() === 'N1,N2,N3,N4,N5',
    'the outline back',
  );
});

test('Shift+Delete in a note stores what was typed, takes the note out of the positional and moves the focus on', async () => {
  const app = await outlineApp();
  await typeAtEnd(app, 2, ' kept');
  await app.browser.keys(['Shift', 'Delete']);
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'N1,N2,N4,N5',
    'N3 out of the outline',
  );
  await waitFor(app, async () => (await focused(app)) === 'note 2', 'the focus on N4');
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes WHERE positional_id = 5',
    (r) => r.length === 4,
    'the placement gone',
  );
  assert.deepEqual(placements(app, 5), ['N1@0/0', 'N2@1/1', 'N4@2/1', 'N5@3/0']);
  assert.equal(app.sql('SELECT content FROM notes WHERE id = 3')[0].content, 'N3 kept');
  await waitForNotice(app, 'Note removed from “Plan”');

  // One step, after the edit's own: Ctrl+Z puts the placement back and keeps the text.
  await app.browser.execute(() => document.activeElement?.blur());
  await app.browser.keys(['Control', 'z']);
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes WHERE positional_id = 5',
    (r) => r.length === 5,
    'the placement back',
  );
  assert.deepEqual(placements(app, 5), ['N1@0/0', 'N2@1/1', 'N3 kept@2/2', 'N4@3/1', 'N5@4/0']);
});

test('Delete Selected deletes the notes from the collection and every positional as one step', async () => {
  const app = await outlineApp();
  const before = rows(app);
  for (const index of [4, 0, 2]) await ctrlClick(app, await note(app, index));
  assert.equal(await textOf(app.browser.$('.selectionButton')), '3 selected');
  await chooseSelection(app, 'Delete Selected');
  assert.deepEqual(await noteTexts(app), ['N2', 'N4']);
  await waitForRows(
    app,
    'SELECT id FROM notes ORDER BY id',
    (r) => r.map((row) => row.id).join() === '2,4',
    'N1, N3 and N5 deleted',
  );
  await waitForRows(
    app,
    'SELECT position FROM positioned_notes WHERE positional_id = 5 ORDER BY position',
    (r) => r.map((row) => row.position).join() === '0,1',
    'Plan renumbered',
  );
  assert.deepEqual(placements(app, 5), ['N2@0/1', 'N4@1/1']);
  assert.equal(
    app.sql('SELECT COUNT(*) AS n FROM positioned_notes WHERE positional_id <> 5')[0].n,
    0,
  );
  await waitForNotice(app, '3 notes deleted');

  await undoFromNotice(app, before, 'the deletion');
  await waitFor(
    app,
    async () => (await noteTexts(app).catch(() => [])).join() === 'N1,N2,N3,N4,N5',
    'the outline back',
  );
});

test('the notice of a deleted note names the other positionals it was taken out of', async () => {
  const app = await outlineApp();
  await (await note(app, 0)).click();
  await app.browser.keys(['Delete']);
  await waitForNotice(app, 'Note deleted (also removed from “Ideas” and “Trips”)');
  await waitForRows(
    app,
    'SELECT COUNT(*) AS n FROM notes WHERE id = 1',
    ([r]) => r.n === 0,
    'N1 deleted',
  );
  assert.deepEqual(placements(app, 6), ['N5@0/0']);
  assert.deepEqual(placements(app, 7), []);

  // N2 was only in the outline shown.
  await waitFor(app, async () => (await focused(app)) === 'note 0', 'the focus on N2');
  await app.browser.keys(['Delete']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'N3,N4,N5', 'N2 deleted');
  await waitForNotice(app, 'Note deleted');
});
