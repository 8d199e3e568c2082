// Positionals in the real window: creating one (and the rules of its name), the note an empty
// outline offers, starting a note below with Enter, the limits of indenting, drag and drop, and
// deleting a positional with its notes. What the page stores is read back from notes.db.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  assertPaintedColours,
  chooseFromMenu,
  ctrlClick,
  dragNote,
  focused,
  hook,
  labels,
  launch,
  note,
  noteTexts,
  openCollection,
  placements,
  runSql,
  seedOutline,
  selectorTexts,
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

/**
 * Starts on a positional "Plan" (id 5) of collection 1 holding `outline` ([content, depth] each)
 * at the stored `positions` (0, 1, 2, … when not given), in mode `editModeId` with theme `themeId`.
 */
async function outlineApp(outline, { positions, editModeId = 2, themeId = 1, dark = true } = {}) {
  const app = await launch(apps, {
    'color-mode': dark,
    'collection-views-1': view({
      editModeId,
      viewCategoryId: 3,
      viewModeId: 5,
      themeId,
    }),
  });
  seedOutline(app, outline, { positions });
  await openCollection(app, undefined, outline.length);
  return app;
}

const dialogError = (app) => app.browser.$('[role="dialog"] .errorLine').getText();

test("Create New: the name rules against every collection's positionals, then the new outline offers a note", async () => {
  const app = await launch(apps, {
    'collection-views-1': view({ editModeId: 2 }),
  });
  runSql(
    app,
    `INSERT INTO collections (id, name) VALUES (2, 'Other');
     INSERT INTO positionals (id, name, collection_id) VALUES (7, 'Taken', 2);`,
  );
  await openCollection(app);
  await chooseFromMenu(app, 'View', 'Create New');
  const dialog = app.browser.$('[role="dialog"]');
  assert.equal(await dialog.$('h2').getText(), 'Create Positional');
  assert.equal((await dialog.$('.collectionRow').getProperty('textContent')).trim(), 'Vellix');
  const field = dialog.$('input[aria-label="Positional name"]');
  assert.equal(await field.isFocused(), true);

  for (const [name, error] of [
    ['Taken', 'A positional with this name already exists.'],
    ['', 'Positional requires a name.'],
    ['p'.repeat(31), 'Positional name cannot exceed 30 characters.'],
  ]) {
    if (name === '') {
      // Ctrl+A in the name field selects its text (the page's select-all leaves fields alone).
      await app.browser.keys(['Control', 'a']);
      await app.browser.keys(['Backspace']);
    } else {
      await field.setValue(name);
    }
    await app.browser.keys(['Enter']);
    assert.equal(await dialogError(app), error, `the name ${JSON.stringify(name)}`);
  }
  assert.deepEqual(app.sql('SELECT name FROM positionals ORDER BY id'), [{ name: 'Taken' }]);

  await field.setValue('Trip plan');
  await dialog.$('button.createPositionalButton').click();
  await waitFor(
    app,
    async () => (await selectorTexts(app)).view === 'Trip plan',
    'the new positional to be shown',
  );
  assert.equal(await app.browser.$('[role="dialog"]').isExisting(), false);
  const [created] = app.sql("SELECT id, collection_id FROM positionals WHERE name = 'Trip plan'");
  assert.equal(created.collection_id, 1);

  // Free-Edit: one empty note, labelled as the first top-level item, with the caret in it.
  await waitFor(
    app,
    async () => (await labels(app)).join() === '●',
    'the offered note with its label',
  );
  assert.deepEqual(await noteTexts(app), ['']);
  // The caret goes in once the list has drawn and measured the note, a frame after it shows.
  await waitFor(app, async () => (await focused(app)) === 'note 0', 'the caret in the note');
  await app.browser.$('button[aria-label="View"]').click();
  const menu = await app.browser.$('[role="menu"]').getProperty('textContent');
  assert.match(menu, /Positional:\s*Trip plan\s*Create New/);
  await app.browser.keys(['Escape']);

  // Typed into and left, it becomes a note placed at the top of the outline.
  await (await note(app, 0)).click();
  await typeText(app, 'Pack');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await noteTexts(app)).length === 2, 'a note started below');
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes',
    (r) => r.length === 1,
    'the placement',
  );
  assert.deepEqual(placements(app, created.id), ['Pack@0/0']);
  assert.deepEqual(app.sql("SELECT collection_id FROM notes WHERE content = 'Pack'"), [
    { collection_id: 1 },
  ]);
});

test('Enter in the middle starts a note below at the same depth; the notes behind move down and back', async () => {
  const app = await outlineApp([
    ['A', 0],
    ['B', 1],
    ['C', 1],
    ['D', 0],
  ]);
  await (await note(app, 1)).click();
  await app.browser.keys(['Enter']);
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'A,B,,C,D',
    'the new note below B',
  );
  assert.equal(await focused(app), 'note 2');
  // The new note is at B's depth: it continues the second level ("■" under Bulleted).
  assert.deepEqual(await labels(app), ['●', '■', '■', '■', '●']);
  await waitForRows(
    app,
    'SELECT position FROM positioned_notes WHERE note_id = 4',
    ([r]) => r.position === 4,
    'D at 4',
  );
  assert.deepEqual(placements(app, 5), ['A@0/0', 'B@1/1', 'C@3/1', 'D@4/0']);

  // Left empty, the new note goes and the notes behind it return to their places.
  await app.browser.keys(['ArrowUp']);
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'A,B,C,D',
    'the empty note to go',
  );
  await waitForRows(
    app,
    'SELECT position FROM positioned_notes WHERE note_id = 4',
    ([r]) => r.position === 3,
    'D at 3',
  );
  assert.deepEqual(placements(app, 5), ['A@0/0', 'B@1/1', 'C@2/1', 'D@3/0']);

  // With text it is stored and placed where it stands, at B's depth.
  await app.browser.keys(['Enter']);
  await typeText(app, 'B2');
  await (await note(app, 0)).click();
  await waitForRows(
    app,
    'SELECT note_id FROM positioned_notes',
    (r) => r.length === 5,
    'the new placement',
  );
  assert.deepEqual(placements(app, 5), ['A@0/0', 'B@1/1', 'B2@2/1', 'C@3/1', 'D@4/0']);

  // Delete in an outline deletes the note itself.
  await (await note(app, 2)).click();
  await app.browser.keys(['Delete']);
  await waitForRows(
    app,
    "SELECT content FROM notes WHERE content = 'B2'",
    (r) => r.length === 0,
    'B2 deleted',
  );
  // The notes behind it move up once it is gone, D last.
  await waitForRows(
    app,
    'SELECT position FROM positioned_notes WHERE note_id = 4',
    ([r]) => r.position === 3,
    'D at 3',
  );
  assert.deepEqual(placements(app, 5), ['A@0/0', 'B@1/1', 'C@2/1', 'D@3/0']);
});

test("Tab at the theme's limit and Shift+Tab at depth 0 do nothing; the note keeps the focus", async () => {
  // Ordered List allows 4 indents.
  const app = await outlineApp(
    [
      ['Top', 0],
      ['Deep', 4],
    ],
    { themeId: 2 },
  );
  const depths = () =>
    app.sql('SELECT indents FROM positioned_notes ORDER BY note_id').map((r) => r.indents);
  const before = await labels(app);

  await (await note(app, 1)).click();
  await app.browser.keys(['Tab']);
  await app.browser.keys(['Control', 'ArrowRight']);
  await (await note(app, 0)).click();
  await app.browser.keys(['Shift', 'Tab']);
  await app.browser.keys(['Control', 'ArrowLeft']);
  assert.equal(await focused(app), 'note 0');
  // A step the other way is taken and stored: the keys were read, the limits held.
  await (await note(app, 1)).click();
  await app.browser.keys(['Shift', 'Tab']);
  await waitFor(app, async () => depths().join() === '0,3', 'Deep to rise to 3');
  assert.equal(await focused(app), 'note 1');
  // Level 4 draws "a.", level 3 "i.".
  assert.deepEqual(before, ['I.', 'a.']);
  assert.deepEqual(await labels(app), ['I.', 'i.']);
});

test('dragging the first note onto the third puts it third and stores all three positions', async () => {
  // Stored with gaps: shown in stored order and renumbered 0, 1, 2 at once. Read-Only: dragging
  // works in every mode.
  const app = await outlineApp(
    [
      ['A', 0],
      ['B', 1],
      ['C', 0],
    ],
    { positions: [0, 2, 5], editModeId: 3, themeId: 2 },
  );
  await waitForRows(
    app,
    'SELECT position FROM positioned_notes WHERE note_id = 3',
    ([r]) => r.position === 2,
    'C at 2',
  );
  assert.deepEqual(placements(app, 5), ['A@0/0', 'B@1/1', 'C@2/0']);
  const holders = await app.browser.$$('.noteHolder');
  assert.equal(await holders[0].getAttribute('draggable'), 'true');
  const labelsBefore = await labels(app);

  await dragNote(app, 0, 2);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'B,C,A', 'A to be third');
  // The labels count the notes in their new order: B opens the list one level down.
  assert.deepEqual(labelsBefore, ['I.', 'A.', 'II.']);
  assert.deepEqual(await labels(app), ['A.', 'I.', 'II.']);
  await waitForRows(
    app,
    'SELECT position FROM positioned_notes WHERE note_id = 1',
    ([r]) => r.position === 2,
    'A at 2',
  );
  assert.deepEqual(placements(app, 5), ['B@0/1', 'C@1/0', 'A@2/0']);

  // A drop that does not carry an index of the list does nothing, and writes nothing into a note.
  for (const carried of ['7', 'Pack the tent', '-1']) {
    await app.browser.execute((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      const target = document.querySelectorAll('.noteHolder .noteContent')[0];
      target.dispatchEvent(
        new DragEvent('drop', {
          dataTransfer: data,
          bubbles: true,
          cancelable: true,
        }),
      );
    }, carried);
  }
  assert.deepEqual(await noteTexts(app), ['B', 'C', 'A']);
  assert.deepEqual(placements(app, 5), ['B@0/1', 'C@1/0', 'A@2/0']);
});

test('deleting a positional deletes its notes everywhere; the page shows Date Added: Old to New', async () => {
  const app = await outlineApp([
    ['A', 0],
    ['B', 0],
  ]);
  runSql(
    app,
    `INSERT INTO notes (id, content, collection_id) VALUES (3, 'Loose', 1);
     INSERT INTO positionals (id, name, collection_id) VALUES (6, 'Other plan', 1);
     INSERT INTO positioned_notes VALUES (6, 2, 0, 0), (6, 3, 1, 0);`,
  );
  await chooseFromMenu(app, 'Options', 'Delete Positional');
  // The dialog says what goes with the positional before anything is deleted.
  await waitFor(
    app,
    async () => await app.browser.$('[role="dialog"] .noteCount').isExisting(),
    'the count of notes',
  );
  assert.deepEqual(
    await app.browser.execute(() =>
      [...document.querySelectorAll('[role="dialog"] p')].map((p) => p.textContent),
    ),
    [
      'This deletes 2 notes from the collection and every positional.',
      'Undo (Ctrl+Z) brings it back.',
    ],
  );
  await app.browser.$('[role="dialog"] button.deleteButton').click();
  await waitFor(
    app,
    async () => (await selectorTexts(app)).view === 'Old to New',
    'the first date order',
  );
  // The view's name shows before its notes are read.
  await waitFor(app, async () => (await noteTexts(app)).join() === 'Loose', 'the loose note');
  assert.deepEqual(await noteTexts(app), ['Loose']);
  assert.deepEqual(app.sql('SELECT content FROM notes'), [{ content: 'Loose' }]);
  // The other positional keeps its placement of "Loose" (renumbered when it is next shown).
  assert.deepEqual(placements(app, 6), ['Loose@1/0']);
  assert.equal(await app.browser.$('[role="dialog"]').isExisting(), false);
  await app.browser.$('button[aria-label="View"]').click();
  assert.doesNotMatch(await app.browser.$('[role="menu"]').getProperty('textContent'), /\bPlan\b/);
});

test('appending in an outline places the note at its end, at the top level', async () => {
  const app = await outlineApp(
    [
      ['A', 0],
      ['B', 1],
    ],
    { editModeId: 1 },
  );
  await typeText(app, 'C');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'A,B,C', 'C appended');
  assert.deepEqual(placements(app, 5), ['A@0/0', 'B@1/1', 'C@2/0']);
});

test('an outline under each built-in theme is drawn in its colours, in both colour sets', async () => {
  const outline = [
    ['Plan the <b>trip</b>', 0],
    ['Book the ferry', 1],
    ['Ask whether bicycles travel free on the early crossing', 2],
    ['Pack', 1],
    ['Tent and stove', 2],
    ['Call <i>Anna</i> about the keys', 0],
    ['Return the keys on Sunday', 1],
  ];
  for (const [themeId, name] of [
    [1, 'bulleted'],
    [2, 'ordered-list'],
    [3, 'bubbly'],
  ]) {
    for (const dark of [true, false]) {
      const app = await outlineApp(outline, { themeId, editModeId: 3, dark });
      // One note selected, so the highlight and the Selection button are seen too.
      await ctrlClick(app, await note(app, 1));
      await waitFor(
        app,
        async () => app.browser.$('.selectionButton').isExisting(),
        'the Selection button',
      );
      // The plain note, the selected one and the Selection button, each in the theme's colours.
      await assertPaintedColours(
        app,
        `/tmp/vellix-shots/outline-${name}-${dark ? 'dark' : 'light'}.png`,
        [
          {
            selector: '.noteHolder .noteContent',
            property: 'backgroundColor',
            x: -20,
            y: -4,
          },
          {
            selector: '.selectionButton',
            property: 'backgroundColor',
            x: 6,
            y: 6,
          },
        ],
        `${name} ${dark ? 'dark' : 'light'}`,
      );
      await app.close({ remove: true });
      apps.splice(apps.indexOf(app), 1);
    }
  }
});
