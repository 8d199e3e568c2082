// The note view in the real window, in Free-Edit mode: when edits are stored, what the keys of a
// note do, deleting notes, markup that must never run, and edits that survive the window closing.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  chooseFromMenu,
  composingKeydown,
  focused,
  launch,
  markNotes,
  note,
  noteTexts,
  openCollection,
  placements,
  pressAltF4,
  runSql,
  seedNotes,
  selectionIn,
  selectorTexts,
  typeAtEnd,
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

const OLD = '2020-01-01 00:00:00';

/** Starts in Free-Edit on collection 1 holding `notes` ([content, created_at] each). */
async function freeEdit(notes) {
  const app = await launch(apps, { 'collection-views-1': view({ editModeId: 2 }) });
  seedNotes(app, notes);
  await openCollection(app, undefined, notes.length);
  return app;
}

const rows = (app) => app.sql('SELECT id, content FROM notes ORDER BY id');

/** Whether the caret is collapsed at the end of the focused note's text. */
const caretAtEnd = (app) =>
  app.browser.execute(() => {
    const element = document.activeElement;
    const selection = window.getSelection();
    if (!element || !selection?.rangeCount || !selection.isCollapsed) return false;
    const range = selection.getRangeAt(0);
    const before = document.createRange();
    before.selectNodeContents(element);
    before.setEnd(range.endContainer, range.endOffset);
    return before.toString().length === element.textContent.length;
  });

test('what is typed is stored once typing pauses, the caret, the selection and the list staying put', async () => {
  const app = await freeEdit([
    ['Alpha', OLD],
    ['Beta', '2020-01-01 00:00:01'],
    ['Gamma', '2020-01-01 00:00:02'],
  ]);
  const sameNotes = await markNotes(app);
  // Typed in the middle, then two letters selected: all of it must still be so once stored.
  await (await note(app, 1)).click();
  await app.browser.keys(['Home']);
  await typeText(app, 'Xy');
  await app.browser.keys(['Shift', 'ArrowLeft']);
  await app.browser.keys(['Shift', 'ArrowLeft']);
  const selection = { before: '', selected: 'Xy', collapsed: false };
  assert.deepEqual(await selectionIn(app), selection);

  const [stored] = await waitForRows(
    app,
    'SELECT content, updated_at FROM notes WHERE id = 2',
    ([row]) => row.content !== 'Beta',
    'the typed text',
  );
  assert.equal(stored.content, 'XyBeta');
  assert.notEqual(stored.updated_at, '2020-01-01 00:00:01');
  assert.equal(await focused(app), 'note 1');
  assert.deepEqual(await selectionIn(app), selection);
  assert.deepEqual(await sameNotes(), ['0', '1', '2']);
  assert.deepEqual(await noteTexts(app), ['Alpha', 'XyBeta', 'Gamma']);
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM notes')[0].n, 3);
});

test('looking at notes changes nothing: leaving a note whose text did not change stores nothing', async () => {
  const app = await freeEdit([
    ['Alpha', OLD],
    ['Beta', OLD],
    ['Gamma', OLD],
  ]);
  // Clicked into, arrowed through, typed into and typed back: no text changed.
  await (await note(app, 0)).click();
  await app.browser.keys(['ArrowDown']);
  await app.browser.keys(['ArrowDown']);
  await typeText(app, '!');
  await app.browser.keys(['Backspace']);
  await app.browser.keys(['ArrowUp']);
  await app.browser.$('.outerCollection').click({ x: 0, y: 200 });
  await sleep(1500);
  assert.deepEqual(app.sql('SELECT content, updated_at FROM notes ORDER BY id'), [
    { content: 'Alpha', updated_at: OLD },
    { content: 'Beta', updated_at: OLD },
    { content: 'Gamma', updated_at: OLD },
  ]);

  // A note whose edit was stored while typing is not written again when it is left.
  await typeAtEnd(app, 0, ' edited');
  await waitForRows(
    app,
    'SELECT content FROM notes WHERE id = 1',
    ([row]) => row.content === 'Alpha edited',
    'the edit',
  );
  runSql(app, `UPDATE notes SET updated_at = '${OLD}' WHERE id = 1`);
  await app.browser.keys(['ArrowDown']);
  assert.equal(await focused(app), 'note 1');
  await sleep(1500);
  assert.deepEqual(app.sql('SELECT content, updated_at FROM notes WHERE id = 1'), [
    { content: 'Alpha edited', updated_at: OLD },
  ]);
});

test('a new note of an outline is inserted once as it is typed, then updated; leaving it stores nothing more', async () => {
  const app = await launch(apps, {
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5 }),
  });
  runSql(
    app,
    `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1);
     INSERT INTO notes (id, content, collection_id) VALUES (1, 'First', 1);
     INSERT INTO positioned_notes VALUES (5, 1, 0, 0);`,
  );
  await openCollection(app, undefined, 1);
  await typeAtEnd(app, 0, '');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await focused(app)) === 'note 1', 'the new note below');
  await typeText(app, 'Next');
  const next = 'SELECT id, content FROM notes WHERE id <> 1';
  const [inserted] = await waitForRows(app, next, (rows) => rows.length === 1, 'the new note');
  assert.equal(inserted.content, 'Next');
  assert.deepEqual(placements(app, 5), ['First@0/0', 'Next@1/0']);

  await typeText(app, ' step');
  await waitForRows(app, next, ([row]) => row?.content === 'Next step', 'the new note updated');
  assert.equal(await focused(app), 'note 1');
  runSql(app, `UPDATE notes SET updated_at = '${OLD}'`);
  await app.browser.keys(['ArrowUp']);
  await sleep(1500);
  assert.deepEqual(app.sql('SELECT id, content, updated_at FROM notes WHERE id <> 1'), [
    { id: inserted.id, content: 'Next step', updated_at: OLD },
  ]);
  assert.deepEqual(placements(app, 5), ['First@0/0', 'Next step@1/0']);
});

test('Enter and the arrows move between notes, never inside one; Ctrl+arrows reorder; Enter on the last note goes to Append', async () => {
  const app = await freeEdit([
    ['A', '2024-01-01 10:00:00'],
    ['B', '2024-01-01 10:00:01'],
    ['C', '2024-01-01 10:00:02'],
  ]);
  await (await note(app, 0)).click();
  assert.equal(await focused(app), 'note 0');

  await app.browser.keys(['ArrowUp']);
  assert.equal(await focused(app), 'note 0');
  await app.browser.keys(['Control', 'ArrowUp']);
  assert.deepEqual(await noteTexts(app), ['A', 'B', 'C']);

  await app.browser.keys(['Enter']);
  assert.equal(await focused(app), 'note 1');
  assert.equal(await caretAtEnd(app), true);
  await app.browser.keys(['ArrowUp']);
  assert.equal(await focused(app), 'note 0');

  await app.browser.keys(['Control', 'ArrowDown']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'B,A,C', 'A to move down');
  assert.equal(await focused(app), 'note 1');
  await app.browser.keys(['Control', 'ArrowDown']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'B,C,A', 'A to move down again');
  await app.browser.keys(['Control', 'ArrowDown']);
  await app.browser.keys(['ArrowDown']);
  assert.deepEqual(await noteTexts(app), ['B', 'C', 'A']);
  assert.equal(await focused(app), 'note 2');

  // Moves in a date view are not stored; Enter never broke a line.
  await app.browser.keys(['Enter']);
  await waitFor(
    app,
    async () => (await focused(app)) === 'append',
    'the append input to take the focus',
  );
  assert.equal((await selectorTexts(app)).mode, 'Append');
  assert.deepEqual(
    app.sql('SELECT content FROM notes ORDER BY id').map((row) => row.content),
    ['A', 'B', 'C'],
  );
});

test('emptying a note deletes it on leaving; Delete removes a whole note; the last entry stays for typing', async () => {
  const app = await freeEdit([
    ['A', '2024-01-01 10:00:00'],
    ['Bravo', '2024-01-01 10:00:01'],
    ['Charlie', '2024-01-01 10:00:02'],
    ['D', '2024-01-01 10:00:03'],
  ]);
  const placeholder = () =>
    app.browser.execute(() => getComputedStyle(document.activeElement, '::before').content);

  // Emptied: the placeholder shows; the note goes when it is left.
  await (await note(app, 1)).click();
  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Backspace']);
  assert.equal(await placeholder(), '"Empty notes are not saved"');
  assert.equal(rows(app).length, 4);
  await app.browser.keys(['ArrowUp']);
  await waitForRows(
    app,
    'SELECT content FROM notes ORDER BY id',
    (r) => r.length === 3,
    'the emptied note deleted',
  );
  assert.deepEqual(await noteTexts(app), ['A', 'Charlie', 'D']);

  // Delete with the caret in the middle of "Charlie" deletes all of it; the next note takes the focus.
  await (await note(app, 1)).click();
  await app.browser.keys(['Home', 'ArrowRight', 'ArrowRight']);
  await app.browser.keys(['Delete']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'A,D', 'Charlie to go');
  assert.deepEqual(
    rows(app).map((row) => row.content),
    ['A', 'D'],
  );
  assert.equal(await focused(app), 'note 1');

  // Deleting the last note moves the focus to the note before it.
  await app.browser.keys(['Delete']);
  await waitFor(app, async () => (await noteTexts(app)).join() === 'A', 'D to go');
  assert.equal(await focused(app), 'note 0');

  // The only note: deleted from the database, its entry stays, empty; what is typed there is a new note.
  await app.browser.keys(['Delete']);
  await waitForRows(app, 'SELECT id FROM notes', (r) => r.length === 0, 'no notes');
  assert.deepEqual(await noteTexts(app), ['']);
  assert.equal(await focused(app), 'note 0');
  assert.equal(await placeholder(), '"Empty notes are not saved"');
  await typeText(app, 'Fresh');
  await app.browser.$('.outerCollection').click({ x: 0, y: 200 });
  const [fresh] = await waitForRows(
    app,
    'SELECT id, content FROM notes',
    (r) => r.length === 1,
    'the new note',
  );
  assert.equal(fresh.content, 'Fresh');
  assert.ok(fresh.id > 4, `a new note, not note ${fresh.id} again`);
});

test('a note typed into the entry left after deleting the only note stays listed when Enter goes to Append', async () => {
  const app = await freeEdit([['Only', OLD]]);
  await (await note(app, 0)).click();
  await app.browser.keys(['Delete']);
  await waitForRows(app, 'SELECT id FROM notes', (r) => r.length === 0, 'the note deleted');
  assert.deepEqual(await noteTexts(app), ['']);
  await typeText(app, 'Again');
  await app.browser.keys(['Enter']);
  await waitFor(
    app,
    async () => (await focused(app)) === 'append',
    'the append input to take the focus',
  );
  assert.equal((await selectorTexts(app)).mode, 'Append');
  await waitForRows(app, 'SELECT content FROM notes', (r) => r.length === 1, 'the typed note');
  assert.deepEqual(app.sql('SELECT content FROM notes'), [{ content: 'Again' }]);
  await sleep(300);
  assert.deepEqual(await noteTexts(app), ['Again']);
  assert.equal(await app.browser.$('.noNotes').isExisting(), false);
});

test('a note emptied down to blanks is not stored while typing pauses, and is deleted when left', async () => {
  const app = await freeEdit([
    ['Alpha', OLD],
    ['Beta', '2020-01-01 00:00:01'],
  ]);
  await (await note(app, 0)).click();
  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Backspace']);
  await typeText(app, '  ');
  assert.match(await app.browser.execute(() => document.activeElement.innerHTML), /^(&nbsp;| )+$/);
  await sleep(1500);
  assert.deepEqual(rows(app), [
    { id: 1, content: 'Alpha' },
    { id: 2, content: 'Beta' },
  ]);
  await app.browser.keys(['ArrowDown']);
  await waitForRows(app, 'SELECT id FROM notes', (r) => r.length === 1, 'the blank note deleted');
  assert.deepEqual(rows(app), [{ id: 2, content: 'Beta' }]);
  assert.deepEqual(await noteTexts(app), ['Beta']);
});

test('once an edit is stored, Date Modified puts the edited note where the stored rows put it', async () => {
  const app = await freeEdit([
    ['Alpha', '2024-01-01 10:00:00', '2024-01-03 10:00:00'],
    ['Beta', '2024-01-01 10:00:01', '2024-01-02 10:00:00'],
    ['Gamma', '2024-01-01 10:00:02', '2024-01-01 10:00:00'],
  ]);
  await typeAtEnd(app, 2, ' edited');
  await app.browser.$('.outerCollection').click({ x: 0, y: 200 });
  await waitForRows(
    app,
    'SELECT content FROM notes WHERE id = 3',
    ([row]) => row.content === 'Gamma edited',
    'the edit',
  );
  await chooseFromMenu(app, 'View', 'New to Old', 1);
  const stored = app
    .sql('SELECT content FROM notes ORDER BY updated_at DESC')
    .map((row) => row.content);
  assert.deepEqual(stored, ['Gamma edited', 'Alpha', 'Beta']);
  assert.deepEqual(await noteTexts(app), stored);
  await chooseFromMenu(app, 'View', 'Old to New', 1);
  assert.deepEqual(await noteTexts(app), stored.toReversed());
});

test('keys an input method composes with are its own: Enter and the arrows neither split nor leave a note', async () => {
  const app = await launch(apps, {
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5 }),
  });
  runSql(
    app,
    `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1);
     INSERT INTO notes (id, content, collection_id) VALUES (1, 'First', 1), (2, 'Second', 1);
     INSERT INTO positioned_notes VALUES (5, 1, 0, 0), (5, 2, 1, 0);`,
  );
  await openCollection(app, undefined, 2);
  await typeAtEnd(app, 0, '');
  for (const how of ['isComposing', 'keyCode 229']) {
    for (const key of ['Enter', 'ArrowDown', 'Delete']) {
      assert.equal(
        await composingKeydown(app, key, how),
        false,
        `${key} (${how}) kept its default`,
      );
    }
  }
  await sleep(500);
  assert.deepEqual(await noteTexts(app), ['First', 'Second']);
  assert.equal(await focused(app), 'note 0');
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM notes')[0].n, 2);

  // Outside a composition the same Enter starts a note below.
  await app.browser.keys(['Enter']);
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'First,,Second',
    'the new note below',
  );
});

test('markup in a note is shown as markup and runs nothing, in every mode', async () => {
  const app = await launch(apps);
  const hostile = [
    '<img src="x" onerror="window.__ran = (window.__ran || 0) + 1">',
    'before<script>window.__ran = (window.__ran || 0) + 1</script>after',
    '<b>bold</b><a href="javascript:window.__ran=1">link</a>',
    '<svg><g onload="window.__ran = 1"></g></svg><style>body { display: none }</style>',
  ];
  runSql(
    app,
    `INSERT INTO notes (content, collection_id) VALUES ${hostile.map((h) => `('${h.replaceAll("'", "''")}', 1)`).join(', ')};`,
  );
  await openCollection(app, undefined, 4);
  const inspect = () =>
    app.browser.execute(() => ({
      ran: window.__ran ?? null,
      handlers: document.querySelectorAll('.noteContent [onerror], .noteContent [onload]').length,
      scripts: document.querySelectorAll('.noteContent script, .noteContent style').length,
      links: [...document.querySelectorAll('.noteContent a')].map((a) => a.getAttribute('href')),
      bold: document.querySelector('.noteContent b')?.textContent ?? null,
      bodyShown: getComputedStyle(document.body).display,
    }));
  const safe = {
    ran: null,
    handlers: 0,
    scripts: 0,
    links: [null],
    bold: 'bold',
    bodyShown: 'block',
  };

  await sleep(500);
  assert.deepEqual(await inspect(), safe);
  assert.deepEqual(await noteTexts(app), ['', 'beforeafter', 'boldlink', '']);

  await app.browser.$('.appendInput').addValue('<img src=x onerror="window.__ran=1">');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await noteTexts(app)).length === 5, 'the typed note');
  assert.equal((await noteTexts(app))[4], '<img src=x onerror="window.__ran=1">');

  // Editable notes hold the same safe markup; leaving them stores what they show.
  await app.browser.execute(() =>
    window.__vellixTestHooks.state.openCollection({ id: 1, name: 'Vellix' }),
  );
  const { ok } = await app.browser.executeAsync((done) =>
    window.__vellixTestHooks.settings
      .setCollectionView({
        id: 1,
        name: 'Vellix',
        editModeId: 2,
        viewCategoryId: 1,
        viewModeId: 1,
        themeId: 1,
      })
      .then(() => done({ ok: true })),
  );
  assert.equal(ok, true);
  await app.browser.execute(() =>
    window.__vellixTestHooks.state.openCollection({ id: 1, name: 'Vellix' }),
  );
  await waitFor(app, async () => (await selectorTexts(app)).mode === 'Free-Edit', 'Free-Edit');
  await (await note(app, 0)).click();
  await app.browser.keys(['ArrowDown']);
  await sleep(500);
  assert.deepEqual(await inspect(), safe);
});

test('an edit in progress survives closing the window with Alt+F4 (status 0)', async () => {
  const app = await freeEdit([['Draft', '2024-01-01 10:00:00']]);
  await typeAtEnd(app, 0, ' finished');
  assert.equal(await focused(app), 'note 0');
  pressAltF4(app);
  assert.equal(await app.exitStatus(), 0);
  assert.deepEqual(app.sql('SELECT content FROM notes'), [{ content: 'Draft finished' }]);
});

test('an edit in progress survives the session ending the program: SIGTERM, SIGINT and SIGHUP exit 0 with it stored', async () => {
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    const app = await freeEdit([['Draft', '2024-01-01 10:00:00']]);
    await typeAtEnd(app, 0, ` ${signal}`);
    // Right after the last key: well before anything would store the note by itself.
    process.kill(app.programPid(), signal);
    assert.equal(await app.exitStatus(), 0, signal);
    assert.deepEqual(
      app.sql('SELECT content FROM notes'),
      [{ content: `Draft ${signal}` }],
      signal,
    );
    await app.close({ remove: true });
    apps.splice(apps.indexOf(app), 1);
  }
});

test('an edit in progress survives a shortcut that leaves the page', async () => {
  const app = await freeEdit([['Idea', '2024-01-01 10:00:00']]);
  await typeAtEnd(app, 0, ' refined');
  await app.browser.keys(['Control', ',']);
  await waitFor(
    app,
    () => app.browser.execute(() => location.pathname === '/settings'),
    'the settings page',
  );
  await waitForRows(
    app,
    'SELECT content FROM notes',
    ([row]) => row.content === 'Idea refined',
    'the edit',
  );
});

test("a note's inline style cannot cover the window: a fixed, full-window box stays inside its note", async () => {
  const app = await launch(apps);
  runSql(
    app,
    `INSERT INTO notes (content, collection_id) VALUES ('<div style="position:fixed;inset:0;background:red">cover</div>', 1), ('below', 1);`,
  );
  await openCollection(app, undefined, 2);
  const hit = await app.browser.execute(() => {
    const atTitleBar = document.elementFromPoint(400, 12);
    const second = document.querySelectorAll('.noteContent')[1].getBoundingClientRect();
    const atSecondNote = document.elementFromPoint(second.x + 5, second.y + second.height / 2);
    return {
      titleBarCovered: !!atTitleBar?.closest('.noteContent'),
      secondNoteReached: atSecondNote?.closest('.noteContent')?.textContent ?? null,
    };
  });
  assert.deepEqual(hit, { titleBarCovered: false, secondNoteReached: 'below' });
});
