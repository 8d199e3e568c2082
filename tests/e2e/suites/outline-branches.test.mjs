// Branches of an outline in the real window: moving and shifting a note with every deeper note
// after it (keys and Alt+drag), folding branches away (remembered across a restart, taken along
// by selection and copy), and the keyboard path from a note to its holder, along the holders and
// out to the toolbar. What the page stores is read back from notes.db and the settings file.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { VellixApp } from '../harness/vellix-app.mjs';
import {
  ctrlClick,
  dragNote,
  focused,
  labels,
  launch,
  note,
  noteTexts,
  openCollection,
  placements,
  runSql,
  seedOutline,
  view,
  waitFor,
  waitForRows,
  waitForSettings,
} from './collection-helpers.mjs';

const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

// A holds B (which holds C) and D; E holds F; G stands alone.
const OUTLINE = [
  ['A', 0],
  ['B', 1],
  ['C', 2],
  ['D', 1],
  ['E', 0],
  ['F', 1],
  ['G', 0],
];

/** Starts on positional "Plan" (id 5) of collection 1 holding `outline`, in Free-Edit. */
async function outlineApp(outline = OUTLINE, settings = {}) {
  const app = await launch(apps, {
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5, themeId: 1 }),
    ...settings,
  });
  seedOutline(app, outline);
  await openCollection(app, undefined, outline.length);
  return app;
}

/** Waits until the outline is stored as `expected` ("content@position/depth" by position). */
async function storedOutline(app, expected, what) {
  await waitFor(app, () => placements(app, 5).join(' ') === expected, `notes.db to show ${what}`);
}

const written = (outline) => outline.map(([c, d], i) => `${c}@${i}/${d}`).join(' ');

/** The caret into note `index` (at its end). */
async function into(app, index) {
  await (await note(app, index)).click();
  await app.browser.keys(['End']);
}

test('Alt+Shift+arrows move and shift a whole branch, each one step of the history', async () => {
  const app = await outlineApp();
  // B with its child C goes below its sibling D, and back.
  await into(app, 1);
  await app.browser.keys(['Alt', 'Shift', 'ArrowDown']);
  await storedOutline(app, 'A@0/0 D@1/1 B@2/1 C@3/2 E@4/0 F@5/1 G@6/0', 'B and C below D');
  assert.equal(await focused(app), 'note 2');
  // Past D already: the last child goes no further down, out of its parent.
  await app.browser.keys(['Alt', 'Shift', 'ArrowDown']);
  // A's whole branch goes below E's.
  await into(app, 0);
  await app.browser.keys(['Alt', 'Shift', 'ArrowDown']);
  await storedOutline(app, 'E@0/0 F@1/1 A@2/0 D@3/1 B@4/1 C@5/2 G@6/0', "A's branch below E's");
  assert.deepEqual(await noteTexts(app), ['E', 'F', 'A', 'D', 'B', 'C', 'G']);

  // Indent D's branch (D alone) and B's (B and C) one level, outdent them back.
  await into(app, 4);
  await app.browser.keys(['Alt', 'Shift', 'ArrowRight']);
  await storedOutline(app, 'E@0/0 F@1/1 A@2/0 D@3/1 B@4/2 C@5/3 G@6/0', 'B and C indented');
  await app.browser.keys(['Alt', 'Shift', 'ArrowLeft']);
  await app.browser.keys(['Alt', 'Shift', 'ArrowLeft']);
  await storedOutline(app, 'E@0/0 F@1/1 A@2/0 D@3/1 B@4/0 C@5/1 G@6/0', 'B and C outdented twice');
  // At the top level a branch goes no further out.
  await app.browser.keys(['Alt', 'Shift', 'ArrowLeft']);

  // Each move was one step: three undos take back the two outdents and the indent.
  await app.browser.keys(['Escape']);
  for (let step = 0; step < 3; step++) await app.browser.keys(['Control', 'z']);
  await storedOutline(app, 'E@0/0 F@1/1 A@2/0 D@3/1 B@4/1 C@5/2 G@6/0', 'the shifts undone');
});

test("a branch goes no deeper than the theme's limit, and Alt+drag moves a branch", async () => {
  // Theme 1 nests five levels below the top: C at depth 5 cannot go deeper, so neither can B's
  // branch, nor A's, which holds them.
  const app = await outlineApp([
    ['A', 0],
    ['B', 4],
    ['C', 5],
    ['D', 0],
    ['E', 0],
  ]);
  await into(app, 1);
  await app.browser.keys(['Alt', 'Shift', 'ArrowRight']);
  await into(app, 0);
  await app.browser.keys(['Alt', 'Shift', 'ArrowRight']);
  // E's branch is E alone, which indents: the keys before it did nothing.
  await into(app, 4);
  await app.browser.keys(['Alt', 'Shift', 'ArrowRight']);
  await storedOutline(app, 'A@0/0 B@1/4 C@2/5 D@3/0 E@4/1', 'only E indented');

  // A dragged onto D with Alt held: A, B and C go after D's branch (D and E).
  await dragNote(app, 0, 3, { alt: true });
  await storedOutline(app, 'D@0/0 E@1/1 A@2/0 B@3/4 C@4/5', "A's branch dropped after D's");
});

/** The fold control of holder `index`, and the count its note shows ('' when none). */
const foldControl = (app, index) =>
  app.browser.$(`.noteHolder[data-index="${index}"] .foldControl`);
const hiddenCount = (app, index) =>
  app.browser.execute(
    (index) =>
      document
        .querySelector(`.noteHolder[data-index="${index}"] .hiddenCount`)
        ?.textContent.trim() ?? '',
    index,
  );

test('folds hide branches, keep labels and stored rows, come back after a restart, and go along in a copy', async () => {
  const app = await outlineApp(OUTLINE, {
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5, themeId: 2 }),
  });
  runSql(app, "INSERT INTO collections (id, name) VALUES (2, 'Other');");
  const labelsBefore = await labels(app);
  // Only notes with a branch have a control.
  assert.deepEqual(
    await app.browser.execute(() =>
      [...document.querySelectorAll('.noteHolder')].map((h) => !!h.querySelector('.foldControl')),
    ),
    [true, true, false, false, true, false, false],
  );
  await (await foldControl(app, 1)).click();
  await waitFor(app, async () => (await noteTexts(app)).join() === 'A,B,D,E,F,G', 'C folded');
  assert.equal(await hiddenCount(app, 1), '1');
  // Ctrl+. in E folds E's branch.
  await into(app, 4);
  await app.browser.keys(['Control', '.']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'A,B,D,E,G', 'F folded');
  // Labels count hidden notes as if shown: each drawn note keeps its label.
  const drawn = [0, 1, 3, 4, 6].map((index) => labelsBefore[index]);
  assert.deepEqual(await labels(app), drawn);
  const file = await waitForSettings(
    app,
    (f) => f['positional-folds-5']?.length === 2,
    'the folds stored',
  );
  assert.deepEqual([...file['positional-folds-5']].sort(), [2, 5]);
  assert.equal(placements(app, 5).join(' '), written(OUTLINE));

  // A folded note selected takes its hidden note along into the copy.
  await app.browser.keys(['Escape']);
  await ctrlClick(app, await note(app, 4));
  await waitFor(
    app,
    async () =>
      (await app.browser.execute(() =>
        document.querySelector('.selectionCount')?.textContent.trim(),
      )) === '2 selected (1 folded)',
    'the count to say a selected note is folded away',
  );
  await app.browser.$('.selectionButton').click();
  for (const item of await app.browser.$$('[role="menu"] [role="menuitem"]')) {
    if ((await item.getText()).includes('Copy to Collection')) {
      await item.click();
      break;
    }
  }
  await app.browser.$('[role="dialog"] button.approveButton').click();
  await waitForRows(
    app,
    'SELECT content FROM notes WHERE collection_id = 2 ORDER BY id',
    (rows) => rows.map((r) => r.content).join() === 'E,F',
    'E and its hidden F copied',
  );

  // The same folders again: the folds are there.
  apps.splice(apps.indexOf(app), 1);
  await app.close();
  const again = new VellixApp(app.home);
  apps.push(again);
  await again.start();
  await again.browser.waitUntil(() => again.browser.execute(() => !!window.__vellixTestHooks));
  await openCollection(again, undefined, 5);
  assert.deepEqual(await noteTexts(again), ['A', 'B', 'D', 'E', 'G']);
  await (await foldControl(again, 4)).click();
  await waitFor(again, async () => (await noteTexts(again)).join() === 'A,B,D,E,F,G', 'F shown');
  assert.equal(await hiddenCount(again, 4), '');
});

test('Escape leaves a note for its holder; the arrows, Enter, Delete and Tab work from there', async () => {
  const app = await outlineApp();
  await into(app, 1);
  await app.browser.keys(['Escape']);
  assert.equal(await focused(app), 'holder 1');
  await app.browser.keys(['ArrowDown']);
  await waitFor(app, async () => (await focused(app)) === 'holder 2', 'the holder below');
  await app.browser.keys(['ArrowUp']);
  await app.browser.keys(['ArrowUp']);
  await waitFor(app, async () => (await focused(app)) === 'holder 0', 'the first holder');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await focused(app)) === 'note 0', 'back into the note');

  // Delete on a holder deletes its note; the focus stays among the holders.
  await app.browser.keys(['Escape', 'ArrowDown']);
  await waitFor(app, async () => (await focused(app)) === 'holder 1', 'on B');
  await app.browser.keys(['Delete']);
  await waitForRows(
    app,
    "SELECT COUNT(*) AS n FROM notes WHERE content = 'B'",
    (rows) => rows[0].n === 0,
    'B deleted',
  );
  await waitFor(app, async () => (await focused(app)) === 'holder 1', 'on C, now second');
  assert.deepEqual(await noteTexts(app), ['A', 'C', 'D', 'E', 'F', 'G']);

  // Tab leaves the list for the toolbar.
  await app.browser.keys(['Tab']);
  assert.ok(
    await app.browser.execute(() => !!document.activeElement?.closest('.toolbar')),
    'the focus in the toolbar',
  );

  // With notes selected, Escape in a note deselects and leaves the caret where it is.
  await into(app, 0);
  await app.browser.keys(['Control', 'Enter']);
  await waitFor(
    app,
    () => app.browser.execute(() => !!document.querySelector('.noteSelected')),
    'note 0 selected',
  );
  await app.browser.keys(['Escape']);
  await waitFor(
    app,
    () => app.browser.execute(() => !document.querySelector('.noteSelected')),
    'the selection cleared',
  );
  assert.equal(await focused(app), 'note 0');
});

test('Alt+Enter breaks the line inside a note, and the break is stored', async () => {
  const app = await outlineApp([['One', 0]]);
  await into(app, 0);
  await app.browser.keys(['Alt', 'Enter']);
  await app.browser.keys([...'two']);
  await app.browser.keys(['Escape']);
  await waitForRows(
    app,
    'SELECT content FROM notes WHERE id = 1',
    (rows) => /^One<br>two$/.test(rows[0].content),
    'the note stored with its break',
  );
  assert.deepEqual(await noteTexts(app), ['Onetwo']);
  assert.equal(
    await app.browser.execute(() => document.querySelector('.noteContent').innerText),
    'One\ntwo',
  );
});
