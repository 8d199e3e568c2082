// Undo and redo in the real window: each user action taken back and done again, compared with a
// dump of every table of notes.db; the keys inside and outside a note; the notice and its Undo
// button; the File menu's entries; the history kept across pages; steps refused or renamed.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  chooseFromMenu,
  ctrlClick,
  dragNote,
  launch,
  note,
  noteTexts,
  openCollection,
  runSql,
  typeText,
  view,
  waitFor,
} from './collection-helpers.mjs';

const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

const TABLES = ['collections', 'notes', 'positionals', 'positioned_notes'];

/** Every row of every table the notes live in, all columns, in key order. */
function dump(app) {
  return Object.fromEntries(
    TABLES.map((table) => [table, app.sql(`SELECT * FROM ${table} ORDER BY 1, 2`)]),
  );
}

async function waitForDump(app, expected, what) {
  let last = null;
  for (let i = 0; i < 200; i++) {
    last = dump(app);
    try {
      assert.deepEqual(last, expected);
      return;
    } catch {
      await sleep(50);
    }
  }
  assert.deepEqual(last, expected, `the tables never showed ${what}`);
}

/** Waits until the tables differ from `before` and have stayed the same for a moment. */
async function waitForChange(app, before, what) {
  let last = dump(app);
  for (let i = 0; i < 200; i++) {
    await sleep(100);
    const now = dump(app);
    if (
      JSON.stringify(now) !== JSON.stringify(before) &&
      JSON.stringify(now) === JSON.stringify(last)
    )
      return now;
    last = now;
  }
  assert.fail(`the tables never changed for ${what}`);
}

const noticeText = (app) =>
  app.browser.execute(() => document.querySelector('.notice .text')?.textContent ?? null);

/** Presses Ctrl with `key` (Shift too with `shift`). */
async function ctrlKey(app, key, { shift = false } = {}) {
  await app.browser.keys(shift ? ['Control', 'Shift', key] : ['Control', key]);
}

/** Takes the focus out of every note (an edit under way is stored as on any leave). */
async function leaveNotes(app) {
  await app.browser.execute(() => document.activeElement?.blur());
}

/**
 * Collection 1 "Vellix" shown on positional "Plan" (id 5) in Free-Edit: notes A, B, C, D at depths
 * 0, 1, 0, 0; B is also placed in positional "Other" (id 6); collection "Work" (id 2) holds note W.
 */
async function outlineApp() {
  const app = await launch(apps, {
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5 }),
  });
  runSql(
    app,
    `UPDATE collections SET favorite = 1, last_open = '2024-05-01 09:00:00' WHERE id = 1;
     INSERT INTO collections (id, name) VALUES (2, 'Work');
     INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1), (6, 'Other', 1);
     INSERT INTO notes (id, content, created_at, updated_at, collection_id) VALUES
       (1, 'A', '2024-01-01 10:00:00', '2024-01-01 10:00:00', 1),
       (2, 'B', '2024-01-01 10:00:01', '2024-01-02 10:00:01', 1),
       (3, 'C', '2024-01-01 10:00:02', '2024-01-01 10:00:02', 1),
       (4, 'D', '2024-01-01 10:00:03', '2024-01-01 10:00:03', 1),
       (5, 'W', '2024-01-01 10:00:04', '2024-01-01 10:00:04', 2);
     INSERT INTO positioned_notes VALUES (5, 1, 0, 0), (5, 2, 1, 1), (5, 3, 2, 0), (5, 4, 3, 0),
       (6, 2, 0, 0);`,
  );
  await openCollection(app, undefined, 4);
  return app;
}

/** Selects notes `indexes` with Ctrl+click and chooses the Selection menu's `entry`. */
async function chooseForSelection(app, indexes, entry) {
  await leaveNotes(app);
  for (const index of indexes) await ctrlClick(app, await note(app, index));
  await app.browser.$('.selectionButton').click();
  for (const item of await app.browser.$$('[role="menu"] [role="menuitem"]')) {
    if ((await item.getProperty('textContent')).trim() === entry) {
      await item.click();
      break;
    }
  }
}

/**
 * Selects notes `indexes` with Ctrl+click and sends them with the Selection menu's `entry` to the
 * dialog's first target.
 */
async function transferSelection(app, indexes, entry) {
  await chooseForSelection(app, indexes, entry);
  const dialog = app.browser.$('[role="dialog"]');
  await dialog.waitForExist();
  await waitFor(app, () => dialog.$('button.approveButton').isExisting(), 'the targets');
  await dialog.$('button.approveButton').click();
}

/**
 * Runs each action, then checks that Ctrl+Z brings back the rows of before, Ctrl+Y those of
 * after, and Ctrl+Z those of before again. An action may name the notice it shows.
 */
async function undoEachAction(app, actions) {
  for (const action of actions) {
    const before = dump(app);
    await action.run();
    const after = await waitForChange(app, before, action.name);
    if (action.notice) {
      await waitFor(
        app,
        async () => (await noticeText(app)) === action.notice,
        `"${action.notice}"`,
      );
    }
    await leaveNotes(app);
    await ctrlKey(app, 'z');
    await waitForDump(app, before, `the rows before ${action.name}`);
    await ctrlKey(app, 'y');
    await waitForDump(app, after, `the rows after ${action.name} done again`);
    await ctrlKey(app, 'z');
    await waitForDump(app, before, `the rows before ${action.name}, undone again`);
    // Back on the four notes for the next action.
    await listShown(app, 4);
  }
}

/** Waits until the collection page shows its list again (it is built anew after an undo). */
async function listShown(app, count) {
  await waitFor(
    app,
    async () => (await noteTexts(app).catch(() => [])).length === count,
    `${count} notes shown`,
  );
}

test('each action is one step: undo brings back every row exactly, redo does it again', async () => {
  const app = await outlineApp();
  const actions = [
    {
      name: 'an edit (one step however often typing paused)',
      async run() {
        await (await note(app, 0)).click();
        await app.browser.keys(['End']);
        await typeText(app, ' one');
        await sleep(900);
        await typeText(app, ' two');
        await leaveNotes(app);
      },
    },
    {
      name: 'Enter making a note in the middle, typed into',
      async run() {
        await (await note(app, 0)).click();
        await app.browser.keys(['End', 'Enter']);
        await typeText(app, 'Fresh');
        await leaveNotes(app);
      },
    },
    {
      name: 'Tab indenting a note',
      async run() {
        await (await note(app, 2)).click();
        await app.browser.keys(['Tab']);
      },
    },
    {
      name: 'Ctrl+Down moving a note with the renumbering',
      async run() {
        await (await note(app, 0)).click();
        await ctrlKey(app, 'ArrowDown');
      },
    },
    {
      name: 'Delete removing a note placed in two positionals',
      notice: 'Note deleted (also removed from “Other”)',
      async run() {
        await (await note(app, 1)).click();
        await app.browser.keys(['Delete']);
      },
    },
    {
      name: 'a cut of two notes to another collection',
      notice: '2 notes moved to Work',
      async run() {
        await transferSelection(app, [0, 3], 'Cut to Collection');
      },
    },
    {
      name: 'a duplicate of a branch into the positional shown',
      notice: '2 notes duplicated to “Plan”',
      async run() {
        await transferSelection(app, [1, 0], 'Duplicate to Positional');
      },
    },
    {
      name: 'Remove from Positional of two notes',
      notice: '2 notes removed from “Plan”',
      async run() {
        await chooseForSelection(app, [1, 3], 'Remove from Positional');
      },
    },
    {
      name: 'Shift+Delete taking a note out of the positional',
      notice: 'Note removed from “Plan”',
      async run() {
        await (await note(app, 1)).click();
        await app.browser.keys(['Shift', 'Delete']);
      },
    },
    {
      name: 'Delete Selected of two notes',
      notice: '2 notes deleted',
      async run() {
        await chooseForSelection(app, [0, 1], 'Delete Selected');
      },
    },
    {
      name: 'renaming the positional',
      async run() {
        await chooseFromMenu(app, 'Options', 'Rename Positional');
        const field = app.browser.$('[role="dialog"] input');
        await field.waitForExist();
        await field.setValue('Renamed plan');
        await app.browser.keys(['Enter']);
      },
    },
    {
      name: 'deleting the positional with its notes',
      notice: 'Positional "Plan" deleted',
      async run() {
        await chooseFromMenu(app, 'Options', 'Delete Positional');
        await app.browser.$('[role="dialog"] button.deleteButton').click();
      },
    },
  ];

  await undoEachAction(app, actions);
});

test('inside a note Ctrl+Z takes back its own typing first, then the steps before it', async () => {
  const app = await outlineApp();
  const start = dump(app);
  // A step to take back later: the note C typed into and left.
  await (await note(app, 2)).click();
  await app.browser.keys(['End']);
  await typeText(app, 'x');
  await leaveNotes(app);
  const edited = await waitForChange(app, start, 'the edit of C');

  await (await note(app, 0)).click();
  await app.browser.keys(['End']);
  await typeText(app, 'yz');
  await sleep(900);
  // The typing is stored already, but the note still has its own text changes to take back.
  await ctrlKey(app, 'z');
  await waitFor(
    app,
    async () => (await noteTexts(app))[0] === 'A',
    'the typing taken back in the note',
  );
  // Its own text spent, the key reaches the history: this stay's step (A typed, stored, and taken
  // back in the note) first, which leaves A exactly as it was before the stay …
  await ctrlKey(app, 'z');
  await waitForDump(app, edited, 'A as it was before the stay');
  // … then the edit of C, from outside any note now.
  await ctrlKey(app, 'z');
  await waitForDump(app, start, 'C as it was');
});

test('the notice offers Undo; the File menu names the steps and greys out what is missing', async () => {
  const app = await outlineApp();
  const before = dump(app);
  await (await note(app, 3)).click();
  await app.browser.keys(['Delete']);
  const after = await waitForChange(app, before, 'the deletion');
  await waitFor(app, async () => (await noticeText(app)) === 'Note deleted', 'the notice');
  assert.equal(
    await app.browser.execute(
      () => document.querySelector('[role="status"][aria-live="polite"] .notice') !== null,
    ),
    true,
  );

  const menuItems = async () => {
    await app.browser.$('button.fileButton').click();
    const items = await app.browser.execute(() =>
      [...document.querySelectorAll('[role="menuitem"]')]
        .slice(0, 2)
        .map((item) => [item.querySelector('span').textContent, item.disabled]),
    );
    await app.browser.$('button.fileButton').click();
    return items;
  };
  assert.deepEqual(await menuItems(), [
    ['Undo Delete Note', false],
    ['Redo', true],
  ]);

  await app.browser.$('.notice button.undo').click();
  await waitForDump(app, before, 'the note back');
  await waitFor(
    app,
    async () => (await noticeText(app)) === 'Undone: Delete Note',
    'the undo told',
  );
  await listShown(app, 4);
  assert.deepEqual(await menuItems(), [
    ['Undo', true],
    ['Redo Delete Note', false],
  ]);

  // The menu's Redo does it again.
  await app.browser.$('button.fileButton').click();
  await app.browser.$('[role="menuitem"]:nth-child(2)').click();
  await waitForDump(app, after, 'the note deleted again');
});

test('the history outlives the page: a collection deleted, undone from the home page under a free name', async () => {
  const app = await outlineApp();
  const before = dump(app);
  await chooseFromMenu(app, 'Options', 'Delete Collection');
  await app.browser.$('[role="dialog"] button.deleteButton').click();
  await waitFor(app, () => app.browser.execute(() => location.pathname === '/'), 'the home page');
  await waitFor(
    app,
    async () => (await noticeText(app)) === 'Collection "Vellix" deleted',
    'the notice',
  );
  assert.deepEqual(app.sql('SELECT COUNT(*) AS n FROM notes WHERE collection_id = 1'), [{ n: 0 }]);

  // Its name is taken meanwhile, outside the program.
  runSql(app, "INSERT INTO collections (id, name) VALUES (9, 'Vellix');");
  await leaveNotes(app);
  await ctrlKey(app, 'z');
  await waitFor(
    app,
    async () =>
      (await noticeText(app)) ===
      'Undone: Delete Collection. "Vellix" is back as "Vellix (restored)".',
    'the notice of the new name',
  );
  const restored = dump(app);
  assert.deepEqual(
    restored.collections.find((row) => row.id === 1),
    {
      ...before.collections.find((row) => row.id === 1),
      name: 'Vellix (restored)',
    },
  );
  for (const table of ['notes', 'positionals', 'positioned_notes'])
    assert.deepEqual(restored[table], before[table], table);
  // The home page lists it again.
  await waitFor(
    app,
    () => app.browser.execute(() => document.body.textContent.includes('Vellix (restored)')),
    'the restored collection listed',
  );
});

test('a step whose note was changed since is refused and leaves the rows as they are', async () => {
  const app = await outlineApp();
  await (await note(app, 0)).click();
  await app.browser.keys(['End']);
  await typeText(app, '!');
  await leaveNotes(app);
  await waitFor(
    app,
    () => app.sql('SELECT content FROM notes WHERE id = 1')[0].content === 'A!',
    'the edit stored',
  );
  runSql(app, "UPDATE notes SET content = 'Changed elsewhere' WHERE id = 1;");
  const changed = dump(app);
  await ctrlKey(app, 'z');
  await waitFor(
    app,
    async () => /cannot be taken back/.test((await noticeText(app)) ?? ''),
    'the refusal',
  );
  assert.deepEqual(dump(app), changed);
  // The refused step is gone: nothing is left to undo.
  await ctrlKey(app, 'z');
  await waitFor(app, async () => (await noticeText(app)) === 'Nothing to undo', 'an empty history');
  assert.deepEqual(dump(app), changed);
});

test('the other actions of an outline and a collection are steps too', async () => {
  const app = await outlineApp();
  await undoEachAction(app, [
    {
      name: 'Shift+Tab outdenting a note',
      async run() {
        await (await note(app, 1)).click();
        await app.browser.keys(['Shift', 'Tab']);
      },
    },
    {
      name: 'a drag moving a note with the renumbering',
      async run() {
        await leaveNotes(app);
        await dragNote(app, 0, 2);
      },
    },
    {
      name: 'a copy of two notes to another positional',
      async run() {
        await transferSelection(app, [0, 2], 'Copy to Positional');
      },
    },
    {
      name: 'a copy of two notes to another collection',
      async run() {
        await transferSelection(app, [2, 3], 'Copy to Collection');
      },
    },
    {
      name: 'renaming the collection',
      async run() {
        await chooseFromMenu(app, 'Options', 'Rename Collection');
        const field = app.browser.$('[role="dialog"] input');
        await field.waitForExist();
        await field.setValue('Journal');
        await app.browser.keys(['Enter']);
      },
    },
    {
      name: 'a new positional',
      async run() {
        await chooseFromMenu(app, 'View', 'Create New');
        const field = app.browser.$('[role="dialog"] input[aria-label="Positional name"]');
        await field.waitForExist();
        await field.setValue('Fresh plan');
        await app.browser.keys(['Enter']);
      },
    },
  ]);
});

test('a note appended, then undone from the emptied append input after a visit to the home page', async () => {
  const app = await launch(apps);
  runSql(app, "INSERT INTO notes (id, content, collection_id) VALUES (1, 'First', 1);");
  await openCollection(app, undefined, 1);
  const before = dump(app);
  await app.browser.$('.appendInput').addValue('Appended');
  await app.browser.keys(['Enter']);
  await listShown(app, 2);
  const after = dump(app);
  assert.equal(after.notes.length, 2);
  // The input is empty and focused: the key reaches the history.
  await ctrlKey(app, 'z');
  await waitForDump(app, before, 'the appended note gone');
  await listShown(app, 1);

  await app.browser.$('button.logo').click();
  await waitFor(app, () => app.browser.execute(() => location.pathname === '/'), 'the home page');
  await openCollection(app, undefined, 1);
  // Opening it again is a new open time; the redo changes only the note.
  const { collections } = dump(app);
  await leaveNotes(app);
  await ctrlKey(app, 'y');
  await waitForDump(app, { ...after, collections }, 'the appended note back');
  await listShown(app, 2);
  assert.deepEqual(await noteTexts(app), ['First', 'Appended']);
  await ctrlKey(app, 'Z', { shift: true });
  await waitFor(app, async () => (await noticeText(app)) === 'Nothing to redo', 'an empty redo');
});

test('after an undo the page built anew shows the list where the reader was', async () => {
  const app = await launch(apps, { 'collection-views-1': view({ editModeId: 2 }) });
  const rows = Array.from({ length: 300 }, (_, i) => `(${i + 1}, 'Note ${i}', 1)`);
  runSql(app, `INSERT INTO notes (id, content, collection_id) VALUES ${rows.join(', ')};`);
  await openCollection(app);
  await (await note(app, 200)).click();
  await app.browser.keys(['Delete']);
  await waitFor(app, async () => (await noticeText(app)) === 'Note deleted', 'the notice');
  const firstShown = () =>
    app.browser.execute(() => {
      const area = document.querySelector('.outerCollection');
      const top = area.getBoundingClientRect().top;
      const shown = [...area.querySelectorAll('.noteHolder[data-index]')]
        .filter((holder) => holder.getBoundingClientRect().bottom > top)
        .map((holder) => Number(holder.dataset.index));
      return Math.min(...shown);
    });
  const before = await firstShown();
  assert.ok(before > 150, `the list shows note ${before} first`);
  await leaveNotes(app);
  await ctrlKey(app, 'z');
  await waitFor(
    app,
    () => app.sql('SELECT COUNT(*) AS n FROM notes')[0].n === 300,
    'the note stored again',
  );
  await waitFor(
    app,
    async () => Math.abs((await firstShown()) - before) <= 1,
    `the list opened at note ${before}`,
  );
  assert.ok(
    await app.browser.execute(() =>
      [...document.querySelectorAll('.noteContent')].some((n) => n.textContent === 'Note 200'),
    ),
    'the note taken back is in the window',
  );
});
